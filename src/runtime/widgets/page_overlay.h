// SPDX-License-Identifier: MIT
#pragma once
// A view of the host over the page (the login, the information, the reports and notices):
// it covers the whole page, unseen, so that a touch beside it reaches nothing of the page
// and Tab walks it alone, and stands in the middle of the page below its header band,
// where the runtime's notices stay in sight, in the panel's grey with a raised edge, its
// title on top. It is laid out for the smallest page, 800 pixels wide, and grows with a
// wider one as the page does: its keys are kKeySize pixels there and larger on a larger
// page. Escape does what its closing key does. It goes with the page, or once dismissed.

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace velkaro::runtime {

class PageOverlay : public QWidget {
  public:
    static constexpr int kKeySize = 48;

    // Over `page`, which owns it; a view fills content() and then calls present().
    PageOverlay(QWidget& page, const QString& title);

    // Where the view's content goes, under its title.
    QVBoxLayout& content() { return *content_; }
    // `pixels` of the 800-pixel page on this page.
    int scaled(int pixels) const;
    // A key of the view (never the keyboard's focus), at least scaled(kKeySize) square.
    QPushButton* key(const QString& caption);
    // Adds the row of the view's one key, `caption`, at its right: it takes the view away.
    void addClosingKey(const QString& caption);
    // Takes the view away: it goes once the event at hand is handled.
    void dismiss();
    // What Escape does: dismiss() unless a view says otherwise.
    virtual void escape() { dismiss(); }
    // Shows the view, laid out, above the page's controls, `focus` (or the view) taking the
    // keyboard.
    void present(QWidget* focus = nullptr);
    // Lays the view out again once its content changed.
    void fit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget& page_;
    QFrame* frame_;
    QVBoxLayout* content_;
};

}  // namespace velkaro::runtime
