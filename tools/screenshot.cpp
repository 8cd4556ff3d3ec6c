// quadrix-screenshot: renders the main dialog with the example values computed
// and saves it as a PNG (for the README). Runs on any Qt platform, offscreen
// included: QT_QPA_PLATFORM=offscreen quadrix-screenshot main.png
#include "ui/platform.h"
#include "ui/quadrixdlg.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quadrix-screenshot MAIN.png\n");
        return 2;
    }
    const auto platform = quadrix::MakeQtPlatform();
    quadrix::CQuadrixDlg dlg(*platform);
    dlg.show();
    dlg.OnRButtonDown();
    dlg.OnCalcInductance();
    dlg.OnCalcFmin();
    dlg.OnCalcFmax();
    QApplication::processEvents();
    return dlg.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
