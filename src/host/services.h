// SPDX-License-Identifier: MIT
#pragma once
// The host's services that the component reaches outside itself: process variables, the
// project, message boxes, files, the screen, the module, the system clock.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/variant.h"
#include "host/interface.h"

namespace velkaro::host {

// One write of VariableService::writeTogether(), and its failure once written.
struct VariableWrite {
    std::string name;
    Variant value;
    std::optional<Failure> failure;
};

// The HMI's process variables, read and written by name ("Ch-1.param_client<.sprache>").
class VariableService {
  public:
    VELKARO_INTERFACE(VariableService);
    // Writes a variable; writing creates it. Throws Failure when the value is refused.
    virtual void write(const std::string& name, const Variant& value) = 0;
    // Writes them all, each as write() would, and each one's failure into its `failure`; a
    // service that reaches a machine hands the machine's ones over together, for it to
    // send in fewest requests.
    virtual void writeTogether(std::vector<VariableWrite>& writes) {
        for (VariableWrite& each : writes) {
            try {
                write(each.name, each.value);
            } catch (const Failure& failure) {
                each.failure = failure;
            } catch (const std::exception& other) {
                each.failure = Failure(51, other.what());
            }
        }
    }
    // Reads a variable. Throws Failure when no such variable exists.
    virtual Variant read(const std::string& name) = 0;
};

// The HMI project: file paths and its access protection.
class ProjectService {
  public:
    VELKARO_INTERFACE(ProjectService);
    // The full path of a project-relative Windows name ("Standard\OK.wmf"); "" gives the
    // project directory without a trailing separator. Never fails: a file that does not
    // exist still has a path.
    virtual std::string fullPath(const std::string& relativeName) = 0;
    // True while the project's access protection is active.
    virtual bool accessProtection() = 0;
};

// Message boxes with an OK button only; returns when the operator pressed OK.
class MessageBoxes {
  public:
    VELKARO_INTERFACE(MessageBoxes);
    virtual void show(const std::string& text) = 0;
};

// What applying the page's settings could not bring about.
enum class NotApplied { Clock, Variables, PresetsFile, ProjectFile };

// The runtime's own notices to the operator, in the current language: shown over the page
// for a while with nothing to press (not one of the page's message boxes, which wait for
// OK). Never fails.
class Notices {
  public:
    VELKARO_INTERFACE(Notices);
    // Applying failed in `parts`; the changes stay pending.
    virtual void notApplied(const std::vector<NotApplied>& parts) = 0;
    // The preset definitions could not be read: the settings stay locked.
    virtual void definitionsUnavailable() = 0;
    // The operator touched a locked setting: it needs access level `level`, or, with none,
    // no level opens it on this panel (date and time entry is off). Shown for two seconds.
    virtual void settingLocked(std::optional<std::int16_t> level) = 0;
};

// Whole-file access for the ini model and the existence test of file names.
class FileSystem {
  public:
    VELKARO_INTERFACE(FileSystem);
    // True when `path` names an existing normal file.
    virtual bool isRegularFile(const std::string& path) = 0;
    // The file's bytes, or nothing when it does not exist. Throws Failure for every other
    // failure (no permission, no normal file, too large, a failing read), so that a file
    // that exists is never taken for a missing one.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    // Replaces the file with `bytes` atomically: afterwards the file holds either its old
    // content or all of `bytes`. Throws Failure (number, description, source) on failure.
    virtual void replaceFile(const std::string& path, const std::string& bytes) = 0;
};

// The Windows profile read that LoadIniBoolean uses (GetPrivateProfileStringA).
class ProfileReader {
  public:
    VELKARO_INTERFACE(ProfileReader);
    // The value of `key` in `[section]` of `file`, at most `size` - 1 characters, or
    // `defaultValue` (trailing blanks removed) when the file, section or key is missing.
    virtual std::string getPrivateProfileString(const std::string& section, const std::string& key,
                                                const std::string& defaultValue, int size,
                                                const std::string& file) = 0;
};

// The screen the page is shown on.
class Screen {
  public:
    VELKARO_INTERFACE(Screen);
    virtual float twipsPerPixelX() = 0;
    virtual float twipsPerPixelY() = 0;
};

// The loaded module that holds a given address.
class ModuleInfo {
  public:
    VELKARO_INTERFACE(ModuleInfo);
    // The file name (full path) of the module that contains `address`. Throws Failure.
    virtual std::string moduleFileName(const void* address) = 0;
};

// A moment of the system clock, in local time.
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

class SystemClock {
  public:
    VELKARO_INTERFACE(SystemClock);
    virtual DateTime now() = 0;
    // Sets the system date and time. Throws Failure when the clock cannot be set.
    virtual void set(const DateTime& moment) = 0;
};

}  // namespace velkaro::host
