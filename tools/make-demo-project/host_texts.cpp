// SPDX-License-Identifier: MIT
#include "make-demo-project/host_texts.h"

namespace velkaro::demo {
namespace {

// The login view's captions and the notices of the login; %1 and %2 are a user, a level, a
// number of seconds or minutes.
const std::vector<PageText> kLoginTexts = {
    {"Login.1", {"Anmelden", "Log in", "Connexion", "Iniciar sesión", "تسجيل الدخول"}},
    {"Login.2", {"Benutzer", "User", "Utilisateur", "Usuario", "المستخدم"}},
    {"Login.3", {"Kennwort", "Secret", "Mot de passe", "Contraseña", "كلمة السر"}},
    {"Login.4", {"OK", "OK", "OK", "Aceptar", "موافق"}},
    {"Login.5", {"Abbrechen", "Cancel", "Annuler", "Cancelar", "إلغاء"}},
    {"Login.6", {"Abmelden", "Log out", "Déconnexion", "Cerrar sesión", "تسجيل الخروج"}},
    {"Login.7",
     {"Nicht angemeldet: Benutzer und Kennwort passen nicht zusammen",
      "Not logged in: user and secret do not match",
      "Non connecté : l'utilisateur et le mot de passe ne correspondent pas",
      "Sin sesión: el usuario y la contraseña no coinciden",
      "لم يتم تسجيل الدخول: المستخدم وكلمة السر غير متطابقين"}},
    {"Login.8",
     {"Zu viele Fehlversuche: die Anmeldung wartet %1 s",
      "Too many wrong tries: the login waits %1 s",
      "Trop d'essais erronés : la connexion attend %1 s",
      "Demasiados intentos fallidos: el inicio de sesión espera %1 s",
      "محاولات خاطئة كثيرة: ينتظر تسجيل الدخول %1 ث"}},
    {"Login.9",
     {"Die Anmeldung wartet noch %1 s", "The login waits another %1 s",
      "La connexion attend encore %1 s", "El inicio de sesión espera aún %1 s",
      "ينتظر تسجيل الدخول %1 ث أخرى"}},
    {"Login.10",
     {"Die Zugriffsstufe wird an der Maschine eingestellt",
      "The access level is set on the machine", "Le niveau d'accès se règle sur la machine",
      "El nivel de acceso se ajusta en la máquina", "يُضبط مستوى الوصول على الآلة"}},
    {"Login.11",
     {"Angemeldet: %1, Zugriffsstufe %2", "Logged in: %1, access level %2",
      "Connecté : %1, niveau d'accès %2", "Sesión iniciada: %1, nivel de acceso %2",
      "تم تسجيل الدخول: %1، مستوى الوصول %2"}},
    {"Login.12",
     {"Abgemeldet: Zugriffsstufe %1", "Logged out: access level %1",
      "Déconnecté : niveau d'accès %1", "Sesión cerrada: nivel de acceso %1",
      "تم تسجيل الخروج: مستوى الوصول %1"}},
    {"Login.13",
     {"Nach %1 min ohne Berührung abgemeldet: Zugriffsstufe %2",
      "Logged out after %1 min without a touch: access level %2",
      "Déconnecté après %1 min sans contact : niveau d'accès %2",
      "Sesión cerrada tras %1 min sin contacto: nivel de acceso %2",
      "تم تسجيل الخروج بعد %1 دقيقة دون لمس: مستوى الوصول %2"}},
    {"Login.14",
     {"Die Benutzer dieses Panels können nicht gelesen werden: siehe Fehlermeldungen",
      "The users of this panel cannot be read: see the error reports",
      "Les utilisateurs de ce panneau sont illisibles : voir les rapports d'erreur",
      "No se pueden leer los usuarios de este panel: vea los informes de error",
      "لا يمكن قراءة مستخدمي هذه اللوحة: راجع تقارير الأخطاء"}},
    {"Login.15",
     {"An diesem Panel ist kein Benutzer eingerichtet", "No user is set up on this panel",
      "Aucun utilisateur n'est configuré sur ce panneau",
      "No hay ningún usuario configurado en este panel", "لم يُعدّ أي مستخدم على هذه اللوحة"}},
    {"Login.16",
     {"%1 ist angemeldet: Zugriffsstufe %2", "%1 is logged in: access level %2",
      "%1 est connecté : niveau d'accès %2", "%1 tiene la sesión iniciada: nivel de acceso %2",
      "%1 مسجل الدخول: مستوى الوصول %2"}},
    {"Login.17",
     {"Niemand ist angemeldet: Zugriffsstufe %1", "Nobody is logged in: access level %1",
      "Personne n'est connecté : niveau d'accès %1",
      "Nadie tiene la sesión iniciada: nivel de acceso %1", "لا أحد مسجل الدخول: مستوى الوصول %1"}},
};

// The information view, the list of reports and notices, and the notice of a key without a
// page to go to.
const std::vector<PageText> kViewTexts = {
    {"Host.1",
     {"Dieses Panel hat eine Seite: es gibt keine andere Seite",
      "This panel has one page: there is no other page to go to",
      "Ce panneau a une seule page : il n'y a pas d'autre page",
      "Este panel tiene una página: no hay otra página a la que ir",
      "لهذه اللوحة صفحة واحدة: لا توجد صفحة أخرى للانتقال إليها"}},
    {"Host.2", {"Information", "Information", "Information", "Información", "معلومات"}},
    {"Host.3",
     {"Programmversion", "Program version", "Version du programme", "Versión del programa",
      "إصدار البرنامج"}},
    {"Host.4", {"Projekt", "Project", "Projet", "Proyecto", "المشروع"}},
    {"Host.5", {"Panel", "Panel", "Panneau", "Panel", "اللوحة"}},
    {"Host.6", {"Maschine", "Machine", "Machine", "Máquina", "الآلة"}},
    {"Host.7",
     {"Panel-Linie", "Line of panels", "Ligne de panneaux", "Línea de paneles", "خط اللوحات"}},
    {"Host.8",
     {"Zugriffsstufe", "Access level", "Niveau d'accès", "Nivel de acceso", "مستوى الوصول"}},
    {"Host.9", {"Benutzer", "User", "Utilisateur", "Usuario", "المستخدم"}},
    {"Host.10", {"Schließen", "Close", "Fermer", "Cerrar", "إغلاق"}},
    {"Host.11",
     {"Fehlermeldungen und Hinweise", "Error reports and notices", "Rapports d'erreur et avis",
      "Informes de error y avisos", "تقارير الأخطاء والتنبيهات"}},
    {"Host.12",
     {"Bisher keine", "None so far", "Aucun pour l'instant", "Ninguno hasta ahora",
      "لا شيء حتى الآن"}},
    {"Host.13", {"nicht geteilt", "not shared", "non partagée", "no compartida", "غير مشترك"}},
    {"Host.14", {"keine", "none", "aucune", "ninguna", "لا توجد"}},
    {"Host.15", {"niemand", "nobody", "personne", "nadie", "لا أحد"}},
    {"Host.16",
     {"Fehlermeldung", "Error report", "Rapport d'erreur", "Informe de error", "تقرير خطأ"}},
    {"Host.17", {"Hinweis", "Notice", "Avis", "Aviso", "تنبيه"}},
};

}  // namespace

// Returns 34 rows, the 17 of the login followed by the 17 of the views. A row is a key and its
// five texts in the fixed order German, English, French, Spanish, Arabic; nothing here checks that
// order, so a swapped pair would show only on the screen. The marks %1 and %2 are returned
// unfilled, and a translation has to keep the numbers of the other languages: in "Login.13" %1 is
// the minutes and %2 the level in all five, wherever they stand in the sentence.
std::vector<PageText> hostTexts() {
    // The local vector starts as a copy, so the constant table stays as it is and a caller may
    // extend or change what it receives. Both tables are namespace-scope vectors filled at program
    // start; a call from the initialiser of a global in another source file could come before that
    // and find them empty. Calls made once main is running find them complete.
    std::vector<PageText> texts = kLoginTexts;
    // Appending keeps the order inside each table: "Login.1" is at index 0, "Login.17" at 16,
    // "Host.1" at 17 and "Host.17" at 33. Growing `texts` may move its elements, which does no
    // harm to the iterators because they point into the other vector. No duplicate check is made;
    // the keys stay distinct because the tables use different prefixes, so a new row needs a
    // number still free under its own prefix.
    texts.insert(texts.end(), kViewTexts.begin(), kViewTexts.end());
    // The local is returned by name, so the strings are moved or built in place and not copied a
    // second time. A row added to either table appears here without further change, but the key
    // ranges stated in the header then have to be extended too.
    return texts;
}

}  // namespace velkaro::demo
