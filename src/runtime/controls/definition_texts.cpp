/*
 * Supplies the wording of the definition input in five languages and converts numbers between
 * their stored form and the form an operator reads and types. A caller picks one table by language
 * with definitionTexts, fills its numbered markers through fillIn, and passes the same table to
 * writtenNumber and readNumber, so that captions and decimal mark stay in step. The tables are
 * constants, and callers get a reference to one rather than a copy.
 */
#include "runtime/controls/definition_texts.h"

#include <algorithm>

#include "base/text.h"
#include "base/variant.h"

namespace velkaro::runtime {

namespace {

// The entries are matched to the fields of DefinitionTexts by position alone. All but the first
// are plain strings, so two swapped lines would still compile and show the wrong text.
const DefinitionTexts kEnglish = {
    '.',
    "Definition of %1",
    "Lower limit",
    "Upper limit",
    "Allowed: %1 to %2",
    "Access level",
    "Cancel",
    "\"%1\" is no number.",
    "%1 lies outside the allowed range %2 to %3.",
    "The lower limit %1 lies above the upper limit %2.",
    "The access level must be 0 to %1.",
};

const DefinitionTexts kGerman = {
    ',',
    "Definition von %1",
    "Untergrenze",
    "Obergrenze",
    "Zulässig: %1 bis %2",
    "Zugriffsstufe",
    "Abbrechen",
    "\"%1\" ist keine Zahl.",
    "%1 liegt außerhalb des zulässigen Bereichs %2 bis %3.",
    "Die Untergrenze %1 liegt über der Obergrenze %2.",
    "Die Zugriffsstufe muss 0 bis %1 sein.",
};

const DefinitionTexts kFrench = {
    ',',
    "Définition de %1",
    "Limite inférieure",
    "Limite supérieure",
    "Autorisé : %1 à %2",
    "Niveau d'accès",
    "Annuler",
    "« %1 » n'est pas un nombre.",
    "%1 est hors de la plage autorisée %2 à %3.",
    "La limite inférieure %1 dépasse la limite supérieure %2.",
    "Le niveau d'accès doit être de 0 à %1.",
};

const DefinitionTexts kSpanish = {
    ',',
    "Definición de %1",
    "Límite inferior",
    "Límite superior",
    "Permitido: %1 a %2",
    "Nivel de acceso",
    "Cancelar",
    "«%1» no es un número.",
    "%1 está fuera del rango permitido %2 a %3.",
    "El límite inferior %1 supera el límite superior %2.",
    "El nivel de acceso debe ser de 0 a %1.",
};

const DefinitionTexts kArabic = {
    '.',
    "تعريف %1",
    "الحد الأدنى",
    "الحد الأعلى",
    "المسموح: %1 إلى %2",
    "مستوى الوصول",
    "إلغاء",
    "\"%1\" ليس رقمًا.",
    "%1 خارج النطاق المسموح %2 إلى %3.",
    "الحد الأدنى %1 أعلى من الحد الأعلى %2.",
    "يجب أن يكون مستوى الوصول من 0 إلى %1.",
};

}  // namespace

// Masking drops the regional part, so 0x0407 and 0x0807 both become 0x07 and get the German table.
const DefinitionTexts& definitionTexts(std::int16_t lcid) {
    // The primary language of a Windows LCID is its low ten bits.
    switch (lcid & 0x3FF) {
        case 0x07:
            return kGerman;
        case 0x0C:
            return kFrench;
        case 0x0A:
            return kSpanish;
        case 0x01:
            return kArabic;
        default:
            return kEnglish;
    }
}

std::string fillIn(std::string text, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string marker = "%" + std::to_string(i + 1);
        // The search resumes behind the inserted value. A value that itself contains its marker,
        // such as a typed "%1", would otherwise be found again and replaced without end.
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + values[i].size()))
            text.replace(at, marker.size(), values[i]);
    }
    return text;
}

std::string writtenNumber(double value, const DefinitionTexts& texts) {
    std::string text = formatNumber(value);
    std::replace(text.begin(), text.end(), '.', texts.decimalMark);
    return text;
}

bool readNumber(const std::string& text, const DefinitionTexts& texts, double& value) {
    std::string plain(trimBlanksAndTabs(text));
    if (texts.decimalMark != '.') {
        // A point must be refused before the marks are exchanged, because afterwards it could not
        // be told from a converted comma: in German "2,5" becomes "2.5" and is parsed, while a
        // typed "2.5" is refused here.
        if (plain.find('.') != std::string::npos) return false;
        std::replace(plain.begin(), plain.end(), texts.decimalMark, '.');
    }
    return parseNumber(plain, value);
}

}  // namespace velkaro::runtime
