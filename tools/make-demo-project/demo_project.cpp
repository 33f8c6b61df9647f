// SPDX-License-Identifier: MIT
#include "make-demo-project/demo_project.h"

#include <QFile>
#include <QImage>
#include <stdexcept>
#include <string>

#include "make-demo-project/demo_databases.h"
#include "make-demo-project/demo_user.h"
#include "make-demo-project/flag_pictures.h"
#include "make-demo-project/footer_metafiles.h"
#include "make-demo-project/gif_writer.h"
#include "make-demo-project/key_pictures.h"
#include "make-demo-project/page_pictures.h"
#include "make-demo-project/page_texts.h"
#include "make-demo-project/project_files.h"
#include "make-demo-project/screen_scale.h"

namespace velkaro::demo {
namespace {

namespace fs = std::filesystem;

// The page's module name: the folder and the prefix of its own files.
constexpr const char* kModule = "Velkaro";

// QString::fromStdString reads bytes as UTF-8, so the narrow form of the path has to be UTF-8 for
// the name to survive the change of type.
QString qtPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

void writeBmp(const QImage& image, const fs::path& path) {
    // Qt writes an opaque 32-bit picture as a 24-bit bitmap.
    if (!image.convertToFormat(QImage::Format_RGB32).save(qtPath(path), "BMP")) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Truncate drops the tail of a longer earlier file, so writing again leaves only the new bytes.
// QFile buffers what it is given, and a full disk may show only when the buffer goes out; the
// explicit flush brings that error here, where it becomes an exception, since the destructor would
// close the file without reporting it.
void writeFile(const QByteArray& bytes, const fs::path& path) {
    QFile file(qtPath(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0 ||
        !file.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Both folders must exist already. The range of `flags` is 0 to kFlagCount, since flagPicture
// throws std::out_of_range above it. The width goes into every name, so the sets for several
// widths lie side by side: flag 3 at 1280 becomes "flag_3_1280.bmp".
void writePictures(const fs::path& standard, const fs::path& module, int width, int flags) {
    const std::string w = "_" + std::to_string(width);
    for (int flag = 1; flag <= flags; ++flag) {
        writeBmp(flagPicture(flag, width),
                 standard / ("flag_" + std::to_string(flag) + w + ".bmp"));
    }
    writeGif(emptyFlagPicture(width), qtPath(standard / ("Empty" + w + ".gif")));
    writeGif(engineeringKeyPicture(width), qtPath(standard / ("F_engine" + w + ".gif")));
    writeGif(exitKeyPicture(width), qtPath(standard / ("F_Exit" + w + ".gif")));
    writeGif(alarmKeyPicture(width), qtPath(standard / ("F_alarm" + w + ".gif")));
    writeGif(infoKeyPicture(width), qtPath(standard / ("F_info" + w + ".gif")));
    writeGif(arrowKeyPicture(ArrowDirection::Up, width), qtPath(standard / ("F_up" + w + ".gif")));
    writeGif(arrowKeyPicture(ArrowDirection::Down, width),
             qtPath(standard / ("F_down" + w + ".gif")));
    // The upper bound is included: with kHighestLevel at 5 this writes six pictures, level 0 among
    // them.
    for (int level = 0; level <= kHighestLevel; ++level) {
        writeGif(levelKeyPicture(level, width),
                 qtPath(standard / ("F_level" + std::to_string(level) + w + ".gif")));
    }
    writeBmp(serviceBackground(width), standard / ("service" + w + ".bmp"));

    const std::string prefix = std::string(kModule) + "_";
    writeGif(languageViewSymbol(width), qtPath(module / (prefix + "LangView" + w + ".gif")));
    writeGif(languageHeaderSymbol(width), qtPath(module / (prefix + "LangHeader" + w + ".gif")));
    writeGif(flagPole(width), qtPath(module / (prefix + "flagpost" + w + ".gif")));
}

fs::path folder(const fs::path& root, const char* name) {
    const fs::path path = root / name;
    std::error_code error;
    // An existing folder is no error for create_directories, which is what lets a project be
    // written again over itself; missing parents, `root` included, are created on the way.
    fs::create_directories(path, error);
    if (error) throw std::runtime_error("cannot create " + path.string() + ": " + error.message());
    return path;
}

// The project with flags 1 to `flags`, its settings' first line `title`.
void writeProject(const fs::path& root, int flags, const char* title) {
    // The folders come first because the file writers below open their paths without creating
    // parents.
    const fs::path standard = folder(root, "Standard");
    const fs::path module = folder(root, kModule);
    const fs::path program = folder(root, "Program");
    const fs::path parameter = folder(root, "Parameter");

    for (const int width : kScreenWidths) writePictures(standard, module, width, flags);
    writeFile(okMetafile(), standard / "OK.wmf");
    writeFile(escMetafile(), standard / "ESC.wmf");

    // The text table gets the same `flags` as the pictures above, so that every flag picture has
    // its "Language.<n>" name and no name lacks its picture.
    writeTextDatabase(program / "Texts.db", flags);
    writeLanguageTable(program / "Panvex.mdb", "TLanguages");
    writeLanguageTable(program / "Panvex.vws", "TcfgLanguages");
    writePresetDefinitions(module / (std::string(kModule) + ".mdb"));

    writeProgramIni(parameter / "Program.ini");
    writeFooterKeyIni(module / (std::string(kModule) + ".ini"));
    writeRuntimeSettings(root / "velkaro-project.ini", title);
}

}  // namespace

// The user comes second because writeProject has created `root` by then. An exception from either
// step leaves the files written so far in place.
void writeDemoProject(const fs::path& root) {
    writeProject(root, kFlagCount, "; Settings of the Velkaro runtime for the demo HMI project");
    writeDemoUser(root / "velkaro-users");
}

void writeMinimalProject(const fs::path& root) {
    // Flags 1 to 5 are those of the five languages.
    writeProject(
        root, static_cast<int>(kTextLanguages.size()),
        "; Settings of the Velkaro runtime for this HMI project (docs/making-a-project.md)");
}

}  // namespace velkaro::demo
