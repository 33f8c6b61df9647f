// SPDX-License-Identifier: MIT
#include "runtime/assembly/environment.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/hosting/component_environment.h"
#include "common/err_message.h"
#include "helpers.h"

namespace velkaro::runtime {
namespace {

namespace fs = std::filesystem;
using velkaro::testing::TempDir;

// The tests build an Environment, or the ComponentEnvironment the components run in, from a
// temporary project directory and check what it sets up: the state directory with its drive C:,
// the project's settings, the text catalogue, and the services handed to components. This helper
// gives the options for a script run. With an empty state the environment makes a directory of its
// own and removes it at its end, while a named one is kept.
EnvironmentOptions scriptRun(const TempDir& project, std::string state = "") {
    return {project.path().string(), "", std::move(state), RunMode::Script};
}

// A catalogue with one text, stored for language 1033 only, so resolving it also shows which
// language is in force.
void writeTexts(const TempDir& project) {
    velkaro::testing::sqliteDatabase(
        project, "Program/Texts.db",
        velkaro::testing::textsTable("('Velkaro.1', 1033, 'Language')").c_str());
}

TEST(EnvironmentTest, AFreshStateDirectoryGoesWithTheEnvironment) {
    TempDir project;
    // Declared outside the block, because the path is still needed once the environment that made
    // it is gone.
    std::string state;
    {
        Environment environment(scriptRun(project));
        state = fs::path(environment.errorLogPath()).parent_path().string();
        EXPECT_TRUE(fs::is_directory(state));
        EXPECT_TRUE(fs::is_directory(fs::path(state) / "drive-c"));
        // Windows paths on drive C: land below the state directory: C:\MorvekPresets.ini becomes
        // <state>/drive-c/MorvekPresets.ini.
        EXPECT_EQ(environment.fullPath("C:\\MorvekPresets.ini"),
                  (fs::path(state) / "drive-c/MorvekPresets.ini").string());
    }
    EXPECT_FALSE(fs::exists(state));
}

TEST(EnvironmentTest, AGivenStateDirectoryIsKept) {
    TempDir project, parent;
    // Only the parent exists here; the environment has to create the state directory itself.
    const std::string state = (parent.path() / "state").string();
    { app::ComponentEnvironment environment(scriptRun(project, state)); }
    EXPECT_TRUE(fs::exists(fs::path(state) / "drive-c"));
    EXPECT_TRUE(fs::exists(fs::path(state) / "error-reports.log"));  // the missing catalogue
}

TEST(EnvironmentTest, AppliesTheProjectSettings) {
    TempDir project;
    writeTexts(project);
    project.write("velkaro-project.ini",
                  "[Project]\nAccessProtection=false\n"
                  "[Variables]\nCh-1.param_client<.sprache>=Integer 1033\n");
    Environment environment(scriptRun(project));
    // Taken before the setting changes: the later check through the same services sees the new
    // value, so they refer to the live project and hold no snapshot.
    host::Services services = environment.services();
    EXPECT_FALSE(services.project->accessProtection());
    environment.setAccessProtection(true);
    EXPECT_TRUE(services.project->accessProtection());
    // The word before the number gives the type, so "Integer 1033" must read back as a 16-bit
    // value.
    EXPECT_EQ(environment.variables().read("Ch-1.param_client<.sprache>"),
              Variant(std::int16_t{1033}));
    EXPECT_EQ(environment.texts().language(), 1033);
    EXPECT_EQ(environment.texts().resolve("@Velkaro.1"), "Language");
    EXPECT_TRUE(environment.takeErrors().empty());
}

TEST(EnvironmentTest, ALanguageVariableThatHoldsNoNumberStartsInGerman) {
    TempDir project;
    project.write("velkaro-project.ini", "[Variables]\nCh-1.param_client<.sprache>=String en\n");
    // The temporary environment lives to the end of the full expression, which covers the call to
    // language().
    EXPECT_EQ(Environment(scriptRun(project)).texts().language(), 1031);
}

TEST(EnvironmentTest, ReportsAMissingTextCatalogueOnce) {
    TempDir project;
    app::ComponentEnvironment environment(scriptRun(project));
    const std::vector<ErrorRecord> errors = environment.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 53);
    // rfind with position 0 tests for a prefix; what follows the colon is left open.
    EXPECT_EQ(
        errors[0].description.rfind("Text catalogue '" + environment.fullPath("Program\\Texts.db") +
                                        "' can not be opened: ",
                                    0),
        0u);
    EXPECT_EQ(errors[0].report, Berichtstext("TextCatalogue"));
    EXPECT_TRUE(errors[0].first);
    EXPECT_FALSE(FehlerMelderVorhanden());  // the component's own first report stays first
    // Without a catalogue a key comes back unchanged, with its @.
    EXPECT_EQ(environment.texts().resolve("@Velkaro.1"), "@Velkaro.1");
}

TEST(EnvironmentTest, ScriptRunsRecordMessageBoxesAndUseTheDesignScale) {
    TempDir project;
    Environment environment(scriptRun(project));
    host::Services services = environment.services();
    services.messages->show("File 'x' can not be loaded !");
    services.messages->show("second");
    EXPECT_EQ(environment.takeMessages(),
              (std::vector<std::string>{"File 'x' can not be loaded !", "second"}));
    EXPECT_TRUE(environment.takeMessages().empty());
    // 1440 twips to the inch at 96 pixels to the inch give 15.
    EXPECT_EQ(services.screen->twipsPerPixelX(), 15.0f);
    EXPECT_EQ(services.screen->twipsPerPixelY(), 15.0f);
}

TEST(EnvironmentTest, NamesTheModuleThatHoldsAnAddress) {
    TempDir project;
    Environment environment(scriptRun(project));
    const std::string module =
        environment.services().modules->moduleFileName(reinterpret_cast<const void*>(&ErrMessage));
    EXPECT_TRUE(fs::path(module).is_absolute()) << module;
    // Only the start of the name is compared, so a version suffix after .so would also pass.
    EXPECT_EQ(fs::path(module).filename().string().rfind("libVelkaro.so", 0), 0u) << module;
}

}  // namespace
}  // namespace velkaro::runtime
