#include "runtime/services/message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace velkaro::runtime {
namespace {

TEST(ModalMessageBoxesTest, ShowsTheTextWithAnOkButtonOnlyAndReturnsOnOk) {
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    // The operator's press on OK, as soon as the box is up.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        box->button(QMessageBox::Ok)->click();
    });
    ModalMessageBoxes().show("File '<Standard\\OK.wmf> & more' can not be loaded !");
    EXPECT_EQ(title, "Velkaro");
    EXPECT_EQ(text, "File '<Standard\\OK.wmf> & more' can not be loaded !");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons.size(), 1);
}

}  // namespace
}  // namespace velkaro::runtime
