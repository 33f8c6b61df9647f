// SPDX-License-Identifier: MIT
#include "make-demo-project/project_files.h"

#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace velkaro::demo {
namespace {

// Writes three ini files of the demo project from text fixed in the code. Each public function
// hands its path, a line-end style and its lines to writeLines, which opens, fills and checks the
// file, so a failure surfaces as that function's exception. The calls share no state and can come
// in any order. The contents do depend on one another: the machine number in the runtime settings
// picks a section of the footer-key file.
enum class LineEnd { CrLf, Lf };

// Comments are ";" lines without "[" or "=", so that the page's own ini reader, which
// takes any line with "[" for a section and any line with "=" for an entry, skips them.
void writeLines(const std::filesystem::path& path, LineEnd end,
                std::initializer_list<const char*> lines) {
    // Binary mode keeps the line ends as given; a Windows text stream would turn CR LF into CR CR
    // LF. A missing folder is not created, so the open fails and the check below reports it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The last line gets its line end too, and an empty string gives a blank line. F1=TRUE with
    // CrLf takes 9 bytes.
    for (const char* line : lines) file << line << (end == LineEnd::CrLf ? "\r\n" : "\n");
    // Pushes out buffered text before the check; otherwise a full disk might show only in the
    // destructor, which swallows the error.
    file.flush();
    // The stream's error state sticks, so this one test covers the open, the writes and the flush.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Running this again sets the line-display entries back to 0, 1 and 0, whatever the page has
// stored since.
void writeProgramIni(const std::filesystem::path& path) {
    writeLines(path, LineEnd::CrLf,
               {
                   "; Project settings of the demo HMI project",
                   "[Project]",
                   "; false: the languages are the table TLanguages of Program\\Panvex.mdb",
                   "; true: the table TcfgLanguages of Program\\Panvex.vws",
                   "VWStudio=false",
                   "; Line display, written by the presets page when its settings are applied",
                   "; (1 on, 0 off)",
                   "WithLineDisplayGroup=0",
                   "AutoJumpAlarms=1",
                   "AutoJumpWarnings=0",
               });
}

// A key set to TRUE needs a picture in the Footer section: machine 0 uses F1, F2, F3, F5 and F9,
// machine 3 uses F2, F3 and F9, and the five entries cover both.
void writeFooterKeyIni(const std::filesystem::path& path) {
    writeLines(path, LineEnd::CrLf,
               {
                   "; Velkaro presets page: the footer keys F1 to F10 of each machine",
                   ";",
                   "; One section per machine, named Machine and the machine number that",
                   "; Ch-1.intern<.aktuelle_maschine> holds. A key is in use on the machine",
                   "; when its line says TRUE, in any letter case; any other value, or no",
                   "; line, leaves it unused, and it only shows its caption, greyed.",
                   "; F4 (engineering) and F10 (OK) are the page's own keys: leave them FALSE.",
                   ";",
                   "; Section Footer: the picture of each key in use, relative to the project.",
                   "; F3 is the start of the access-level picture: the page adds the level,",
                   "; an underscore, the screen width and .gif (Standard\\F_level5_1024.gif).",
                   "",
                   "; Machine 0, the press line: page keys, access level, alarms, information",
                   "[Machine0]",
                   "F1=TRUE",
                   "F2=TRUE",
                   "F3=TRUE",
                   "F4=FALSE",
                   "F5=TRUE",
                   "F6=FALSE",
                   "F7=FALSE",
                   "F8=FALSE",
                   "F9=TRUE",
                   "F10=FALSE",
                   "",
                   "; Machine 3, the packaging cell: its alarms are shown on the line display",
                   "[Machine3]",
                   "F1=FALSE",
                   "F2=True",
                   "F3=TRUE",
                   "F4=FALSE",
                   "F5=FALSE",
                   "F6=FALSE",
                   "F7=FALSE",
                   "F8=FALSE",
                   "F9=TRUE",
                   "F10=FALSE",
                   "",
                   "[Footer]",
                   "F1=Standard\\F_up_1024.gif",
                   "F2=Standard\\F_down_1024.gif",
                   "F3=Standard\\F_level",
                   "F5=Standard\\F_alarm_1024.gif",
                   "F9=Standard\\F_info_1024.gif",
               });
}

// The title goes out unchanged as the first line, so it must not be null, must bring its own ";"
// and must hold no "[" or "=".
void writeRuntimeSettings(const std::filesystem::path& path, const char* title) {
    writeLines(
        path, LineEnd::Lf,
        {
            title,
            "[Project]",
            "AccessProtection=true",
            "",
            "; Process variables at start, one a line: name, equals sign, type, blank, value",
            "[Variables]",
            "parameter<.aufloesung>=Integer 1024",
            "parameter<.liniendisplay>=Boolean true",
            "parameter<.uhrzeiteingabe>=Boolean true",
            "parameter<.liniendis_grou>=Boolean false",
            "Ch-1.intern<.aktuelle_maschine>=Integer 0",
            "Ch-1.intern<.passwort>=Integer 0",
            "Ch-1.param_client<.sprache>=Integer 1031",
            "Ch-1.param_client<.hsprache>=Integer 1033",
            "Ch-1.param_client<.hintergrundgrafik>=Boolean false",
            "Ch-1.param_client<.formatdatum>=Integer 0",
            "Ch-1.param_client<.arabisch>=Boolean false",
            "Ch-1.int_linie<.li_b_sprung>=Integer 1",
            "Ch-1.intern_v<.i1_02>=Integer 0",
            "Ch-1.intern_v<.i1_04>=Integer 0",
            "Ch-1.intern_v<.i1_05>=Integer 0",
            "Ch-1.intern_v<.i1_06>=Integer 0",
            "Ch-1.intern_v<.i1_07>=Integer 0",
            "Ch-1.intern_v<.i1_08>=Integer 0",
            "Ch-1.intern_v<.i1_09>=Integer 0",
        });
}

}  // namespace velkaro::demo
