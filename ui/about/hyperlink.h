// SPDX-License-Identifier: GPL-3.0-or-later
// CHyperLink: a line of text that is a web address. Blue and underlined, with
// the hand cursor over the whole of its rectangle; a left click asks the
// desktop to open the address and, when that fails, puts the address on the
// clipboard so that the user can paste it elsewhere. Tab reaches it (a dotted
// frame shows the focus) and Enter or Space open it as a click does.
#pragma once

#include <QLabel>

namespace quadrix {

class Platform;

class CHyperLink : public QLabel {
public:
    CHyperLink(Platform &platform, const QString &address, QWidget *parent = nullptr);

    // What a left click does: asks the desktop to open the address, or puts
    // it on the clipboard when that fails.
    void Activate();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Platform &m_platform;
};

} // namespace quadrix
