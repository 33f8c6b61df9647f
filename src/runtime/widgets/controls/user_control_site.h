// SPDX-License-Identifier: MIT
#pragma once
// The site of one of the component's own controls (Velkaro, Flag, Selection,
// FlagSelection): its own widget with a back colour, a drawing surface and a click, and
// the factory of its child controls, which it owns and finds by their script names.
// onResize is raised synchronously after every change of Width or Height, also when the
// control itself made it (its handler may set the size again; that raises it again only
// when the size changes). Properties: the extender's, the colours and "Picture" (the
// surface's background picture's full path).

#include <string_view>
#include <vector>

#include "runtime/widgets/controls/control_core.h"
#include "runtime/widgets/controls/recording_surface.h"

namespace velkaro::runtime {

class SiteControl : public ControlImpl<host::UserControlSite> {
  public:
    // `typeName` is the control's class ("Velkaro", "Flag").
    SiteControl(const ControlSetup& setup, std::string typeName);
    ~SiteControl() override;

    Colour backColor() const override { return backColor_; }
    void setBackColor(Colour colour) override { setColour(backColor_, colour); }
    host::Surface& surface() override { return surface_; }
    // Raises onShow when the site turns visible; its touch targets then join the order of
    // the Tab key.
    void setVisible(bool visible) override;
    TouchRole touchRole() const override { return onClick ? TouchRole::Target : TouchRole::Keeps; }
    RecordingSurface& recordingSurface() { return surface_; }
    void takePlacedExtent() override;

    // The child named by one segment of a script name ("Sollwert(8)", "Fußzeile"): the
    // first one made with that name and control-array index; nullptr when there is none.
    host::Control* child(std::string_view segment) const;
    // Every child, in the order made.
    std::vector<host::Control*> children() const;

    host::Image& createImage(const host::Placement& at) override;
    host::Shape& createShape(const host::Placement& at) override;
    host::CommandButton& createCommandButton(const host::Placement& at) override;
    host::TextLabel& createTextLabel(const host::Placement& at,
                                     const std::string& caption) override;
    host::PictureBox& createPictureBox(const host::Placement& at) override;
    host::PictureBox& createVisiWinPictureBox(const host::Placement& at) override;
    host::Timer& createTimer(const std::string& name, int interval, bool enabled) override;
    host::NumericInput& createNumericInput(const host::Placement& at,
                                           const std::string& binding) override;
    host::TextIndex& createTextIndex(const host::Placement& at, const std::string& text) override;
    host::LanguageSelector& createLanguageSelector(const std::string& name) override;
    host::Key& createKey(const host::Placement& at) override;
    host::EntryMask& createEntryMask(const host::Placement& at) override;
    host::DefinitionInput& createDefinitionInput(const host::Placement& at, bool passwort,
                                                 bool grenzen) override;
    host::Switch& createSwitch(const host::Placement& at) override;
    host::Footer& createFooter(const host::Placement& at, bool mithilfe) override;
    host::Header& createHeader(const host::Placement& at) override;
    host::Field& createField(const host::Placement& at) override;
    host::UserControlSite& createUserControl(const host::Placement& at,
                                             const std::string& typeName) override;

  private:
    void paint(QPainter& painter) override;
    // A press on the site itself goes to the nearest touch target within reach
    // (touch_cells.h), else it is the site's own click.
    void pressed(QPoint at) override;
    void clicked(QPoint at) override;
    bool keyPressed(const QKeyEvent& key) override;
    void sizeChanged() override;

    // Makes a child of kind `Kind` from `at` and the kind's own arguments.
    template <class Kind, class... Args>
    Kind& make(const host::Placement& at, Args&&... args);

    struct Child {
        std::string name;
        std::int16_t index;
        host::Control* control;
        std::unique_ptr<ControlCore> owner;
    };
    std::vector<Child> children_;
    RecordingSurface surface_;
    QPointer<QWidget> touched_;  // the target a press on the site went to
    QPoint touchedAt_;
    float placedWidth_;
    float placedHeight_;
};

}  // namespace velkaro::runtime
