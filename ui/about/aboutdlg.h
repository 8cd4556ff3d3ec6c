// SPDX-License-Identifier: GPL-3.0-or-later
// CAboutDlg: the about box. A light-blue box without a title bar showing the
// application icon, the product with its version, the maker, the web icon and
// the maker's web address as a CHyperLink. OK, Enter and Esc close it; F1 asks for the help through the
// handler that the main dialog sets.
#pragma once

#include <QDialog>

#include <functional>
#include <utility>

class QPushButton;

namespace quadrix {

class CHyperLink;
class Platform;

class CAboutDlg : public QDialog {
public:
    // The maker's web address.
    static const char *const kWebAddress;
    // The product name with the version and the year of the build, two
    // spaces around each "-".
    static QString ProductLine();

    // dluX / dluY turn dialog units into pixels (the main dialog's scale).
    CAboutDlg(Platform &platform, QWidget *parent, std::function<int(int)> dluX, std::function<int(int)> dluY);

    CHyperLink *WebLink() const { return m_linkWeb; }
    // Names for screen readers: of the box and of its two pictures.
    void SetAccessibleNames(const QString &box, const QString &appPicture, const QString &webPicture);
    QPushButton *OkButton() const { return m_ok; }

    // Called on F1 (without Shift, Ctrl or Alt).
    void SetHelpHandler(std::function<void()> handler) { m_onHelp = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CHyperLink *m_linkWeb = nullptr;
    QPushButton *m_ok = nullptr;
    std::function<void()> m_onHelp;
};

} // namespace quadrix
