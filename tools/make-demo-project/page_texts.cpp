// SPDX-License-Identifier: MIT
#include "make-demo-project/page_texts.h"

#include "make-demo-project/flag_pictures.h"

namespace velkaro::demo {
namespace {

using Texts = std::array<std::string, 5>;

// A text that reads the same in every language.
Texts same(const std::string& text) {
    // The list has to name the text once for each element of Texts. With fewer entries it would
    // still compile, and the languages left out would get empty strings without any message.
    // same("F6") gives five times "F6"; same("") gives five empty texts, which is still a complete
    // row and not the same as having no row.
    return {text, text, text, text, text};
}

// These are the 56 rows whose keys are fixed; pageTexts adds those whose keys are computed from a
// flag or a footer key. The rows do not follow the numbers ("Velkaro.20" stands between 2 and 3),
// so look a text up by its key and not by its position. Some wordings occur under two keys, such
// as "Velkaro.2" and "Velkaro.502" or "LineDisplay.11" and "Velkaro.511": they are separate rows,
// and a change of wording has to be made in both. A row with fewer than five texts compiles and
// leaves the last languages empty.
const std::vector<PageText> kPageTexts = {
    {"Velkaro.0",
     {"Voreinstellungen", "Presets", "Préréglages", "Preajustes", "الإعدادات المسبقة"}},
    {"Velkaro.1",
     {"Anzeigesprache", "Display language", "Langue d'affichage", "Idioma de visualización",
      "لغة العرض"}},
    {"Velkaro.2",
     {"Wiederholrate der Sprachmeldungen", "Repetition rate of voice messages",
      "Fréquence de répétition des messages vocaux",
      "Frecuencia de repetición de los mensajes de voz", "معدل تكرار الرسائل الصوتية"}},
    {"Velkaro.20", {"Sek.", "sec", "s", "s", "ثانية"}},
    {"Velkaro.3",
     {"Hintergrundgrafik", "Background graphic", "Image de fond", "Gráfico de fondo",
      "صورة الخلفية"}},
    {"Velkaro.4",
     {"Datumsformat", "Date format", "Format de date", "Formato de fecha", "تنسيق التاريخ"}},
    {"Velkaro.5", {"Datum", "Date", "Date", "Fecha", "التاريخ"}},
    {"Velkaro.8", {"Uhrzeit", "Time", "Heure", "Hora", "الوقت"}},
    // The date formats are shown as their patterns in every language.
    {"Velkaro.40", same("DD.MM.YYYY")},
    {"Velkaro.41", same("MM-DD-YYYY")},
    {"Velkaro.42", same("YYYY/MM/DD")},
    {"Velkaro.100",
     {"Das eingegebene Datum gibt es nicht. Bitte Tag, Monat und Jahr prüfen.",
      "The date entered does not exist. Please check day, month and year.",
      "La date saisie n'existe pas. Vérifiez le jour, le mois et l'année.",
      "La fecha introducida no existe. Compruebe el día, el mes y el año.",
      "التاريخ المدخل غير موجود. يرجى التحقق من اليوم والشهر والسنة."}},
    // The settings as the definition editor names them, by item 1 to 13.
    {"Velkaro.501", {"Sprache", "Language", "Langue", "Idioma", "اللغة"}},
    {"Velkaro.502",
     {"Wiederholrate der Sprachmeldungen", "Repetition rate of voice messages",
      "Fréquence de répétition des messages vocaux",
      "Frecuencia de repetición de los mensajes de voz", "معدل تكرار الرسائل الصوتية"}},
    {"Velkaro.503",
     {"Hintergrundgrafik", "Background graphic", "Image de fond", "Gráfico de fondo",
      "صورة الخلفية"}},
    {"Velkaro.504",
     {"Datumsformat", "Date format", "Format de date", "Formato de fecha", "تنسيق التاريخ"}},
    {"Velkaro.505", {"Tag", "Day", "Jour", "Día", "اليوم"}},
    {"Velkaro.506", {"Monat", "Month", "Mois", "Mes", "الشهر"}},
    {"Velkaro.507", {"Jahr", "Year", "Année", "Año", "السنة"}},
    {"Velkaro.508", {"Stunde", "Hour", "Heure", "Hora", "الساعة"}},
    {"Velkaro.509", {"Minute", "Minute", "Minute", "Minuto", "الدقيقة"}},
    {"Velkaro.510", {"Sekunde", "Second", "Seconde", "Segundo", "الثانية"}},
    {"Velkaro.511",
     {"Liniendisplay mit Gruppe", "Line display with group", "Afficheur de ligne avec groupe",
      "Visor de línea con grupo", "شاشة السطر مع المجموعة"}},
    {"Velkaro.512",
     {"Sprung zu neuen Störungen", "Jump to new faults", "Aller aux nouveaux défauts",
      "Saltar a nuevas averías", "الانتقال إلى الأعطال الجديدة"}},
    {"Velkaro.513",
     {"Sprung zu neuen Warnungen", "Jump to new warnings", "Aller aux nouveaux avertissements",
      "Saltar a nuevas advertencias", "الانتقال إلى التحذيرات الجديدة"}},
    {"Header.0",
     {"Velkaro Voreinstellungen", "Velkaro Presets", "Velkaro Préréglages", "Velkaro Preajustes",
      "Velkaro الإعدادات المسبقة"}},
    // The entry mask's reasons for refusing a value; %1 is the limit or the input's reason.
    {"Eingabemaske.1",
     {"Zahl eingeben", "Enter a number", "Entrez un nombre", "Introduzca un número", "أدخل رقمًا"}},
    {"Eingabemaske.2",
     {"Keine ganze Zahl", "Not a whole number", "Pas un nombre entier", "No es un número entero",
      "ليس عددًا صحيحًا"}},
    {"Eingabemaske.3",
     {"Außerhalb -32768 … 32767", "Outside -32768 … 32767", "Hors de -32768 … 32767",
      "Fuera de -32768 … 32767", "خارج -32768 … 32767"}},
    {"Eingabemaske.4",
     {"Mindestens %1", "At least %1", "Au moins %1", "Como mínimo %1", "على الأقل %1"}},
    {"Eingabemaske.5",
     {"Höchstens %1", "At most %1", "Au plus %1", "Como máximo %1", "على الأكثر %1"}},
    {"Eingabemaske.6",
     {"Nicht übernommen: %1", "Not taken: %1", "Non accepté : %1", "No aceptado: %1",
      "لم يُقبل: %1"}},
    {"LineDisplay.11",
     {"Liniendisplay mit Gruppe", "Line display with group", "Afficheur de ligne avec groupe",
      "Visor de línea con grupo", "شاشة السطر مع المجموعة"}},
    {"LineDisplay.12",
     {"Sprung zu neuen Störungen", "Jump to new faults", "Aller aux nouveaux défauts",
      "Saltar a nuevas averías", "الانتقال إلى الأعطال الجديدة"}},
    {"LineDisplay.13",
     {"Sprung zu neuen Warnungen", "Jump to new warnings", "Aller aux nouveaux avertissements",
      "Saltar a nuevas advertencias", "الانتقال إلى التحذيرات الجديدة"}},
    // The runtime's notices to the operator; %1 lists what was not applied.
    {"Notice.1",
     {"Nicht übernommen: %1. Die Änderungen bleiben offen.",
      "Not applied: %1. The changes stay pending.",
      "Non appliqué : %1. Les modifications restent en attente.",
      "No aplicado: %1. Los cambios quedan pendientes.", "لم يُطبَّق: %1. تبقى التغييرات معلّقة."}},
    {"Notice.2",
     {"Datum und Uhrzeit", "the clock", "la date et l'heure", "la fecha y la hora",
      "التاريخ والوقت"}},
    {"Notice.3",
     {"die Einstellungen des Panels", "the settings of the panel", "les réglages du panneau",
      "los ajustes del panel", "إعدادات اللوحة"}},
    {"Notice.4",
     {"die Voreinstellungsdatei", "the presets file", "le fichier des préréglages",
      "el archivo de preajustes", "ملف الإعدادات المسبقة"}},
    {"Notice.5",
     {"die Liniendisplay-Einträge des Projekts", "the line display's entries of the project",
      "les entrées de l'afficheur de ligne du projet",
      "las entradas del visor de línea del proyecto", "إدخالات شاشة السطر في المشروع"}},
    {"Notice.6",
     {"Die Voreinstellungsdefinitionen können nicht gelesen werden: die Einstellungen bleiben "
      "gesperrt.",
      "The preset definitions cannot be read: the settings stay locked.",
      "Les définitions des préréglages sont illisibles : les réglages restent verrouillés.",
      "No se pueden leer las definiciones de preajustes: los ajustes siguen bloqueados.",
      "لا يمكن قراءة تعريفات الإعدادات المسبقة: تبقى الإعدادات مقفلة."}},
    // A touch on a locked setting: %1 is the access level it needs; Notice.8 where no level
    // opens it on this panel (date and time entry off).
    {"Notice.7",
     {"Gesperrt: Zugriffsstufe %1 nötig", "Locked: access level %1 needed",
      "Verrouillé : niveau d'accès %1 requis", "Bloqueado: se necesita el nivel de acceso %1",
      "مقفل: يلزم مستوى الوصول %1"}},
    {"Notice.8",
     {"Gesperrt: Datum und Uhrzeit werden an diesem Panel nicht eingestellt",
      "Locked: the date and time are not set on this panel",
      "Verrouillé : la date et l'heure ne se règlent pas sur ce panneau",
      "Bloqueado: la fecha y la hora no se ajustan en este panel",
      "مقفل: لا يُضبط التاريخ والوقت على هذه اللوحة"}},
    {"Standard.15000",
     {"Der Zugriffsschutz ist ausgeschaltet. Die Definitionen können nicht geändert werden.",
      "Access protection is switched off. Definitions cannot be changed.",
      "La protection d'accès est désactivée. Les définitions ne peuvent pas être modifiées.",
      "La protección de acceso está desactivada. Las definiciones no se pueden modificar.",
      "حماية الوصول متوقفة. لا يمكن تغيير التعريفات."}},
    // The definition editor's captions and reasons; %1 to %3 are the setting, limits and
    // range. IniEingabe.11 is the decimal mark of the language.
    {"IniEingabe.1",
     {"Definition von %1", "Definition of %1", "Définition de %1", "Definición de %1", "تعريف %1"}},
    {"IniEingabe.2",
     {"Untergrenze", "Lower limit", "Limite inférieure", "Límite inferior", "الحد الأدنى"}},
    {"IniEingabe.3",
     {"Obergrenze", "Upper limit", "Limite supérieure", "Límite superior", "الحد الأعلى"}},
    {"IniEingabe.4",
     {"Zulässig: %1 bis %2", "Allowed: %1 to %2", "Autorisé : %1 à %2", "Permitido: %1 a %2",
      "المسموح: %1 إلى %2"}},
    {"IniEingabe.5",
     {"Zugriffsstufe", "Access level", "Niveau d'accès", "Nivel de acceso", "مستوى الوصول"}},
    {"IniEingabe.6", {"Abbrechen", "Cancel", "Annuler", "Cancelar", "إلغاء"}},
    {"IniEingabe.7",
     {"\"%1\" ist keine Zahl", "\"%1\" is no number", "« %1 » n'est pas un nombre",
      "«%1» no es un número", "\"%1\" ليس رقمًا"}},
    {"IniEingabe.8",
     {"%1 liegt außerhalb von %2 bis %3", "%1 lies outside %2 to %3", "%1 est hors de %2 à %3",
      "%1 está fuera de %2 a %3", "%1 خارج %2 إلى %3"}},
    {"IniEingabe.9",
     {"Die Untergrenze %1 liegt über der Obergrenze %2",
      "The lower limit %1 lies above the upper limit %2",
      "La limite inférieure %1 dépasse la limite supérieure %2",
      "El límite inferior %1 supera el límite superior %2",
      "الحد الأدنى %1 أعلى من الحد الأعلى %2"}},
    {"IniEingabe.10",
     {"Die Zugriffsstufe muss 0 bis %1 sein", "The access level must be 0 to %1",
      "Le niveau d'accès doit être de 0 à %1", "El nivel de acceso debe ser de 0 a %1",
      "يجب أن يكون مستوى الوصول من 0 إلى %1"}},
    {"IniEingabe.11", {",", ".", ",", ",", "."}},
    {"IniEingabe.12",
     {"Grenzen: %1 bis %2", "Limits: %1 to %2", "Limites : %1 à %2", "Límites: %1 a %2",
      "الحدود: %1 إلى %2"}},
};

// "Language.<n>": the name of the language that flag n stands for; flag 0 is none.
const std::array<Texts, kFlagCount + 1> kLanguageNames = {{
    {"keine", "none", "aucune", "ninguno", "لا شيء"},
    {"Deutsch", "German", "Allemand", "Alemán", "الألمانية"},
    {"Englisch", "English", "Anglais", "Inglés", "الإنجليزية"},
    {"Französisch", "French", "Français", "Francés", "الفرنسية"},
    {"Spanisch", "Spanish", "Espagnol", "Español", "الإسبانية"},
    {"Arabisch", "Arabic", "Arabe", "Árabe", "العربية"},
    {"Italienisch", "Italian", "Italien", "Italiano", "الإيطالية"},
    {"Niederländisch", "Dutch", "Néerlandais", "Neerlandés", "الهولندية"},
    {"Deutsch (Österreich)", "German (Austria)", "Allemand (Autriche)", "Alemán (Austria)",
     "الألمانية (النمسا)"},
    {"Polnisch", "Polish", "Polonais", "Polaco", "البولندية"},
    {"Schwedisch", "Swedish", "Suédois", "Sueco", "السويدية"},
    {"Tschechisch", "Czech", "Tchèque", "Checo", "التشيكية"},
    {"Dänisch", "Danish", "Danois", "Danés", "الدنماركية"},
    {"Flämisch", "Flemish", "Flamand", "Flamenco", "الفلمنكية"},
    {"Irisch", "Irish", "Irlandais", "Irlandés", "الأيرلندية"},
    {"Ungarisch", "Hungarian", "Hongrois", "Húngaro", "المجرية"},
    {"Rumänisch", "Romanian", "Roumain", "Rumano", "الرومانية"},
    {"Bulgarisch", "Bulgarian", "Bulgare", "Búlgaro", "البلغارية"},
    {"Litauisch", "Lithuanian", "Lituanien", "Lituano", "الليتوانية"},
    {"Estnisch", "Estonian", "Estonien", "Estonio", "الإستونية"},
    {"Russisch", "Russian", "Russe", "Ruso", "الروسية"},
    {"Ukrainisch", "Ukrainian", "Ukrainien", "Ucraniano", "الأوكرانية"},
    {"Finnisch", "Finnish", "Finnois", "Finés", "الفنلندية"},
    {"Norwegisch", "Norwegian", "Norvégien", "Noruego", "النرويجية"},
    {"Portugiesisch", "Portuguese", "Portugais", "Portugués", "البرتغالية"},
    {"Deutsch (Schweiz)", "German (Switzerland)", "Allemand (Suisse)", "Alemán (Suiza)",
     "الألمانية (سويسرا)"},
    {"Japanisch", "Japanese", "Japonais", "Japonés", "اليابانية"},
    {"Luxemburgisch", "Luxembourgish", "Luxembourgeois", "Luxemburgués", "اللوكسمبورغية"},
    {"Lettisch", "Latvian", "Letton", "Letón", "اللاتفية"},
    {"Isländisch", "Icelandic", "Islandais", "Islandés", "الآيسلندية"},
    {"Indonesisch", "Indonesian", "Indonésien", "Indonesio", "الإندونيسية"},
}};

// Captions of footer keys 1 to 11; key n of machine m has the text number 1000 + 100 m + n.
const std::array<Texts, 11> kKeyCaptions = {{
    {"Bild auf", "Page up", "Page préc.", "Pág. anterior", "الصفحة السابقة"},
    {"Bild ab", "Page down", "Page suiv.", "Pág. siguiente", "الصفحة التالية"},
    {"Zugriffsstufe", "Access level", "Niveau d'accès", "Nivel de acceso", "مستوى الوصول"},
    {"Engineering", "Engineering", "Ingénierie", "Ingeniería", "الهندسة"},
    {"Alarme", "Alarms", "Alarmes", "Alarmas", "الإنذارات"},
    same("F6"),
    same("F7"),
    same("F8"),
    {"Info", "Info", "Info", "Info", "معلومات"},
    {"OK", "OK", "OK", "Aceptar", "موافق"},
    {"Verlassen", "Exit", "Quitter", "Salir", "خروج"},
}};

// These are the values of m in the caption numbers, giving 1001 to 1011 for machine 0 and 1301 to
// 1311 for machine 3. They are also the two machine types that the preset definitions cover. Both
// machines get the same eleven captions; another value here adds eleven more rows with those
// captions. The step of 100 between machines keeps their numbers apart as long as the key numbers
// stay below 100.
constexpr int kMachinesWithCaptions[] = {0, 3};

}  // namespace

// Builds the page's rows in four groups: the fixed texts, the language names, the footer captions
// and one empty caption. `flags` is the highest flag of the project and must lie between 0 and
// kFlagCount; it is not checked here, and a larger value would read past the end of
// kLanguageNames. With 5 flags the result has 56 + 6 + 22 + 1 = 85 rows, with 30 flags 56 + 31 +
// 22 + 1 = 110.
std::vector<PageText> pageTexts(int flags) {
    // A copy, so that the rows added below go into this call's result only and calls with
    // different `flags` do not affect each other.
    std::vector<PageText> texts = kPageTexts;
    // Unlike the loop that writes the flag pictures, this one starts at 0, because "Language.0" is
    // the word for no language. The end is included as well, so 5 flags give six rows,
    // "Language.0" to "Language.5". A negative value would skip the loop and leave out even the
    // word for none.
    for (int flag = 0; flag <= flags; ++flag) {
        // The flag number serves as both the key's suffix and the index, so the order of
        // kLanguageNames is its numbering: flag 8 gives "Language.8" with "German (Austria)".
        // Inserting a name in the middle would shift all later names away from their flag
        // pictures; a new language belongs at the end, together with a larger kFlagCount and a
        // picture for it.
        texts.push_back({"Language." + std::to_string(flag), kLanguageNames[flag]});
    }
    // The captions do not depend on `flags`, so a project with few flags gets them for both
    // machines too.
    for (const int machine : kMachinesWithCaptions) {
        // Keys count from 1 as on the footer, while the captions are stored from index 0. The 11
        // here is the size of kKeyCaptions written out: a twelfth caption needs both numbers
        // raised, and raising only this one would read past the array.
        for (int key = 1; key <= 11; ++key) {
            // For machine 3 and key 4 the number is 1000 + 300 + 4 = 1304, and index 3 holds
            // "Engineering", so the row is "Footer.1304". Key 10 of machine 0 gives "Footer.1010"
            // with "OK", or "Aceptar" in Spanish.
            texts.push_back(
                {"Footer." + std::to_string(1000 + 100 * machine + key), kKeyCaptions[key - 1]});
        }
    }
    // Keys 10 and 11 serving as OK and ESC show their pictures without a caption.
    texts.push_back({"Footer.10000", same("")});
    // The keys in the result are distinct: the fixed rows use neither "Language." nor "Footer.",
    // and the computed caption numbers end at 1311, well below the 10000 of the empty caption. No
    // step above checks for duplicates, so a new fixed row or machine has to keep it that way. The
    // order is the same for every call, with the empty caption last.
    return texts;
}

}  // namespace velkaro::demo
