// SPDX-License-Identifier: MIT
// The demo page at 800, 1024 and 1280 pixels in each of its five languages, as the operator
// meets it: no notice covers a control, with or without a dialog open; no footer caption
// is cut and the row has one size; every touch cell is as large as its neighbours leave it,
// as real touches at its ends find; the flag list's rows and the dialogs' keys are of a
// finger's size where the page's design leaves room for it.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "panel_run.h"
#include "runtime/widgets/controls/footer.h"
#include "runtime/widgets/controls/panel_key.h"
#include "runtime/widgets/controls/touch_cells.h"
#include "runtime/widgets/controls/user_control_site.h"

namespace velkaro::testing {
namespace {

struct Layout {
    int width;
    std::int16_t language;
};

std::string layoutName(const Layout& l) {
    return std::to_string(l.width) + "_" + std::to_string(l.language);
}

std::vector<Layout> everyLayout() {
    std::vector<Layout> all;
    for (int width : {800, 1024, 1280})
        for (std::int16_t language : {1031, 1033, 1034, 1036, 1025})
            all.push_back({width, language});
    return all;
}

class EveryWidthTest : public ::testing::TestWithParam<Layout> {
  protected:
    void SetUp() override {
        page_.set("parameter<.aufloesung>", Variant(static_cast<std::int16_t>(GetParam().width)));
        page_.set("Ch-1.param_client<.sprache>", Variant(GetParam().language));
        page_.set("Ch-1.param_client<.arabisch>", Variant(GetParam().language == 1025));
        page_.set("Ch-1.intern<.passwort>", Variant(std::int16_t{5}));  // everything shown
        page_.host.create();
        page_.host.show();
    }

    runtime::PageDriver& driver() { return page_.host.driver(); }
    QWidget& view() { return page_.host.site().widget(); }
    runtime::SiteControl& root() { return page_.host.site().root(); }

    // Every drawn control of the page that the operator sees, with its rectangle on the page:
    // shown, and not beneath the header band.
    std::vector<std::pair<std::string, QRect>> seenControls() {
        const QRect header = view().findChild<QWidget*>("Header")->geometry();
        std::vector<std::pair<std::string, QRect>> seen;
        std::function<void(const runtime::SiteControl&)> add = [&](const auto& site) {
            for (host::Control* child : site.children()) {
                const runtime::ControlCore* core = runtime::coreOf(child);
                if (core == nullptr || core->view() == nullptr) continue;
                const QWidget* drawn = core->view();
                const QRect rect(drawn->mapTo(&view(), QPoint(0, 0)), drawn->size());
                if (drawn->isVisibleTo(&view()) && core->scriptName() != "Header" &&
                    !header.contains(rect))
                    seen.emplace_back(core->scriptName(), rect);
                if (const auto* inner = dynamic_cast<const runtime::SiteControl*>(core))
                    add(*inner);
            }
        };
        add(root());
        return seen;
    }

    // The longest notice the runtime gives stands readable and covers nothing seen.
    void expectTheNoticeCoversNothing(const char* state) {
        SCOPED_TRACE(state);
        page_.environment.notices().notApplied(
            {host::NotApplied::Clock, host::NotApplied::Variables, host::NotApplied::PresetsFile,
             host::NotApplied::ProjectFile});
        const auto* notice = view().findChild<QLabel*>("Notice");
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->isVisible());
        const QRect area(notice->mapTo(&view(), QPoint(0, 0)), notice->size());
        for (const auto& [name, rect] : seenControls())
            EXPECT_FALSE(area.intersects(rect)) << name << " lies under the notice";
        const QRect room = notice->contentsRect();
        const QRect needed =
            QFontMetrics(notice->font())
                .boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, notice->text());
        EXPECT_TRUE(room.contains(needed)) << notice->text().toStdString();
        EXPECT_GE(notice->font().pixelSize(), 10);
    }

    // No cell is smaller than its neighbours make it, and no dialog key than a finger nor
    // cut off by its dialog.
    void expectFingerSizedTargets(const char* state) {
        SCOPED_TRACE(state);
        const runtime::TouchCells cells = runtime::touchCells(root());
        for (const auto& target : cells.targets)
            EXPECT_FALSE(target.shortOfSize)
                << target.scriptName << " " << target.cell.width() << "x" << target.cell.height();
        for (const QPushButton* key : view().findChildren<QPushButton*>()) {
            if (!key->isVisibleTo(&view())) continue;
            EXPECT_GE(std::min(key->width(), key->height()), runtime::kSmallestKey)
                << key->text().toStdString();
            EXPECT_TRUE(key->parentWidget()->rect().contains(key->geometry()))
                << key->text().toStdString() << " is cut off by its dialog";
        }
    }

    PageInProcess page_;
};

TEST_P(EveryWidthTest, NoNoticeCoversAControlWithOrWithoutADialogOpen) {
    expectTheNoticeCoversNothing("idle");
    driver().click("Sollwert(8)");
    expectTheNoticeCoversNothing("keypad");
    driver().closeEntryMask(*driver().openEntryMask());
    driver().click("Flag");
    driver().click("Selection.EngineeringTaste");
    driver().click("Selection.Fahne(1)");
    expectTheNoticeCoversNothing("quick choice and flag list");
    driver().click("FlagSelection.Esc");
    driver().click("Selection.Fahne(1)");
    driver().clickFooterKey(4);
    driver().click("Sollwert(8)");
    expectTheNoticeCoversNothing("definition editor");
}

TEST_P(EveryWidthTest, EveryFooterCaptionFitsItsKeyInOneSizeForTheRow) {
    const auto& footer = dynamic_cast<const runtime::FooterControl&>(*driver().find("Fußzeile"));
    const QFont font = footer.captionFont();
    EXPECT_GE(font.pixelSize(), 8);
    const QFontMetrics metrics(font);
    for (int key = 1; key <= runtime::FooterControl::kKeys; ++key) {
        const QString caption = QString::fromStdString(footer.caption(key));
        if (caption.isEmpty()) continue;
        SCOPED_TRACE(caption.toStdString());
        const QRect face = runtime::FooterControl::faceOf(footer.keyRect(key));
        const QRect needed = metrics.boundingRect(QRect(0, 0, face.width(), face.height()),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, caption);
        EXPECT_LE(needed.width(), face.width());
        EXPECT_LE(needed.height(), 2 * metrics.lineSpacing());
        EXPECT_LE(needed.height(), face.height() / 2) << "the picture keeps half the key";
    }
}

TEST_P(EveryWidthTest, TouchCellsAndKeysAreAsLargeAsTheDesignLeavesThem) {
    expectFingerSizedTargets("idle");
    driver().click("Sollwert(8)");
    expectFingerSizedTargets("keypad");
    driver().closeEntryMask(*driver().openEntryMask());
    driver().clickFooterKey(4);
    driver().click("Sollwert(8)");
    expectFingerSizedTargets("definition editor");
    driver().cancelDefinitionInput(*driver().openDefinitionInput());
    driver().clickFooterKey(4);
    driver().click("Flag");
    driver().click("Selection.EngineeringTaste");
    driver().click("Selection.Fahne(1)");
    expectFingerSizedTargets("quick choice and flag list");

    // The rows of the flag list lie 510 twips apart by its design, 20 pixels at 800: each
    // row's cell takes the whole of its row, 32 pixels where the design gives that much.
    const runtime::TouchCells cells = runtime::touchCells(root());
    for (const auto& target : cells.targets) {
        if (!target.scriptName.starts_with("FlagSelection.FahneText(")) continue;
        EXPECT_GE(target.cell.height(), std::min(32, target.rect.height())) << target.scriptName;
        if (GetParam().width == 1280) {
            EXPECT_GE(target.cell.height(), 32) << target.scriptName;
        }
    }
}

TEST_P(EveryWidthTest, ATouchAtEitherEndOfAClockInputsCellReachesIt) {
    const runtime::TouchCells cells = runtime::touchCells(root());
    for (int index = 5; index <= 10; ++index) {
        const std::string name = "Sollwert(" + std::to_string(index) + ")";
        const runtime::TouchCells::Target* target = nullptr;
        for (const auto& t : cells.targets)
            if (t.scriptName == name) target = &t;
        ASSERT_NE(target, nullptr) << name;
        // The ends of its cell along its centre lines.
        const QPoint centre = target->rect.center();
        QPoint ends[] = {centre, centre, centre, centre};
        const QPoint steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
            while (cells.at(ends[i] + steps[i]) == target) ends[i] += steps[i];
        EXPECT_GE(ends[1].x() - ends[0].x() + 1, target->rect.width() + 8) << name;
        for (const QPoint end : ends) {
            SCOPED_TRACE(name + " at " + std::to_string(end.x()) + "," + std::to_string(end.y()));
            driver().touch(end.x(), end.y());
            host::EntryMask* mask = driver().openEntryMask();
            ASSERT_NE(mask, nullptr);
            EXPECT_EQ(mask->ziel(), driver().find(name));
            driver().closeEntryMask(*mask);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryWidthTest, ::testing::ValuesIn(everyLayout()),
                         [](const auto& info) { return layoutName(info.param); });

}  // namespace
}  // namespace velkaro::testing
