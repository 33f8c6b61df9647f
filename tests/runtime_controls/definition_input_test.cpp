// SPDX-License-Identifier: MIT
// The definition editor as an engineer meets it: an entry taken whole or refused whole
// with the reason in the current language, limits written with the language's decimal
// mark, Cancel, and the focus kept within the editor while its fields are used.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "controls_fixture.h"
#include "runtime/widgets/controls/control_core.h"

namespace velkaro::testing {
namespace {

// Works an open definition editor through the driver and through its own Qt widgets, and checks
// the values it holds, the hint it shows and the events it raises. SetUp leaves it open with level
// 4 and limits 5 to 30 inside an absolute range of 0 to 600, and the tests measure refusals and
// Cancel against these values. Both callbacks append to one list, so a test sees which events
// came, how often and in what order.
class DefinitionInputTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        editor_ =
            &site().createDefinitionInput(at("IniEingabe", 9600, 2235, 7530, 4920), true, true);
        editor_->onEingabeFertig = [this] { events_.push_back("EingabeFertig"); };
        editor_->onLostFocus = [this] { events_.push_back("LostFocus"); };
        editor_->setMitGrenzen(true);
        editor_->setAbsMin(0);
        editor_->setAbsMax(600);
        editor_->setMin(5);
        editor_->setMax(30);
        editor_->setPass(4);
        // Opened last, so that the values set above are the ones Cancel returns to.
        editor_->setAktiv(true);
    }

    std::string hinweis() const { return editor_->property("Hinweis").toString(); }
    // Relies on the order in which Qt finds the line edits: 0 is the lower limit, 1 the upper.
    QLineEdit& field(int i) const {
        return *runtime::coreOf(editor_)->view()->findChildren<QLineEdit*>().at(i);
    }

    // Refers to the control that the site returned by reference; the fixture does not delete it.
    host::DefinitionInput* editor_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(DefinitionInputTest, TakesAnEntryWholeOrRefusesItWholeSayingWhy) {
    env().texts().setLanguage(kEnglish);  // the project has no texts of its own for it
    // Each row breaks one rule and is otherwise acceptable, so the hint can come from that rule
    // alone. In the last row 40 and 20 both lie within 0 to 600 and just their order is wrong.
    const struct {
        const char* name;
        std::int16_t pass;
        double min, max;
        const char* hinweis;
    } refused[] = {
        {"a level above 5", 6, 10, 20, "The access level must be 0 to 5"},
        {"a negative level", -1, 10, 20, "The access level must be 0 to 5"},
        {"a lower limit below the range", 3, -1, 20, "-1 lies outside 0 to 600"},
        {"an upper limit above the range", 3, 10, 600.5, "600.5 lies outside 0 to 600"},
        {"the lower limit above the upper", 3, 40, 20,
         "The lower limit 40 lies above the upper limit 20"},
    };
    // The rows share one open editor, so a value taken by mistake from one row would still show in
    // the checks that follow.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(driver().enterDefinition(*editor_, c.pass, c.min, c.max));
        EXPECT_EQ(hinweis(), c.hinweis);
        EXPECT_EQ(editor_->pass(), 4);
        EXPECT_EQ(editor_->min(), 5);
        EXPECT_EQ(editor_->max(), 30);
    }
    // The bounds themselves are accepted: level 0, lower limit 0 and upper limit 600. Success also
    // clears the hint left by the last refusal.
    EXPECT_TRUE(driver().enterDefinition(*editor_, 0, 0, 600));
    EXPECT_EQ(hinweis(), "");
    EXPECT_EQ(editor_->pass(), 0);
    EXPECT_EQ(editor_->min(), 0);
    EXPECT_EQ(editor_->max(), 600);
}

TEST_F(DefinitionInputTest, LimitsAreWrittenAndTypedWithTheLanguagesDecimalMark) {
    // Text 11 supplies the decimal mark and text 7 the refusal, with %1 replaced by what was
    // typed.
    env().texts().add("IniEingabe.11", kGerman, ",");
    env().texts().add("IniEingabe.7", kGerman, "\"%1\" ist keine Zahl");
    env().texts().setLanguage(kGerman);
    editor_->setMin(0.5);
    EXPECT_EQ(field(0).text(), "0,5");

    field(0).setText("1.5");  // a point is no decimal mark in German
    // A refused close leaves the limit at 0.5 and raises no EingabeFertig.
    driver().closeDefinitionInput(*editor_);
    EXPECT_EQ(hinweis(), "\"1.5\" ist keine Zahl");
    EXPECT_EQ(editor_->min(), 0.5);
    EXPECT_TRUE(events_.empty());

    // Blanks around the number are ignored, so this reads as 1.5.
    field(0).setText(" 1,5 ");
    field(1).setText("22,25");
    driver().closeDefinitionInput(*editor_);
    EXPECT_EQ(editor_->min(), 1.5);
    EXPECT_EQ(editor_->max(), 22.25);
    EXPECT_EQ(events_, std::vector<std::string>{"EingabeFertig"});

    // A change of language rewrites the fields at once: 22,25 becomes 22.25.
    env().texts().setLanguage(kEnglish);
    EXPECT_EQ(field(1).text(), "22.25");
}

TEST_F(DefinitionInputTest, CancelPutsBackTheValuesItWasOpenedWith) {
    // Asserted, because if the entry were refused the old values would still be there and the
    // checks after Cancel would prove nothing.
    ASSERT_TRUE(driver().enterDefinition(*editor_, 1, 10, 20));
    driver().cancelDefinitionInput(*editor_);
    EXPECT_EQ(editor_->pass(), 4);
    EXPECT_EQ(editor_->min(), 5);
    EXPECT_EQ(editor_->max(), 30);
    // Cancel raises the same event as a successful close, so the event alone does not tell whether
    // values changed.
    EXPECT_EQ(events_, std::vector<std::string>{"EingabeFertig"});
}

TEST_F(DefinitionInputTest, TheFocusMovingIntoAFieldStaysWithinTheEditor) {
    QWidget& window = page().widget();
    window.show();
    // Qt gives widgets the keyboard focus only within the active window.
    QApplication::setActiveWindow(&window);
    QWidget* editor = runtime::coreOf(editor_)->view();
    editor->setFocus();
    field(0).setFocus();
    // Makes sure the focus really moved; otherwise the empty event list would say nothing.
    ASSERT_EQ(QApplication::focusWidget(), &field(0));
    EXPECT_TRUE(events_.empty());
    field(1).setFocus();
    EXPECT_TRUE(events_.empty());

    // Shares the window but lies outside the editor, so the focus going here is a real loss and is
    // reported once.
    QLineEdit outside(&window);
    outside.show();
    outside.setFocus();
    EXPECT_EQ(events_, std::vector<std::string>{"LostFocus"});
}

// A press in the gap between two level keys belongs to the nearer key.
TEST_F(DefinitionInputTest, AGapBetweenLevelKeysBelongsToTheNearerKey) {
    QWidget* view = runtime::coreOf(editor_)->view();
    view->window()->show();
    view->show();
    // Places the keys now, without waiting for the event loop, so their rectangles can be read.
    view->layout()->activate();
    auto key = [&](const char* level) {
        for (QPushButton* k : view->findChildren<QPushButton*>())
            if (k->text() == level && k->isCheckable())
                return QRect(k->mapTo(view, QPoint(0, 0)), k->size());
        // An empty QRect has left 0 and right -1, so if neither key is found the assertion below
        // compares 0 < 0 and stops the test.
        return QRect();
    };
    const QRect two = key("2"), three = key("3");
    ASSERT_LT(two.right() + 1, three.left()) << "the keys stand apart";
    const int y = two.center().y();
    // QRect::right() is the last pixel inside, so a key covering 10 to 49 has its first gap pixel
    // at 50. The level starts at 4, so both presses have to change it.
    for (const auto& [x, level] : {std::pair{two.right() + 1, 2}, {three.left() - 1, 3}}) {
        SCOPED_TRACE(x);
        const QPointF at(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent does no hit testing, so the receiver is looked up here: the child under the
        // point, or the view itself where there is none.
        QApplication::sendEvent(view->childAt(at.toPoint()) ? view->childAt(at.toPoint()) : view,
                                &press);
        EXPECT_EQ(editor_->pass(), level);
    }
}

}  // namespace
}  // namespace velkaro::testing
