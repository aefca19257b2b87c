/*
 * Builds the game's term tables for English, Spanish and German and hands them to Localization.
 * Each table starts as a literal list of the night's and the showcase's terms, takes in MenuTerms
 * for the same language code through WithMenuTerms, and goes to AddLanguage as one finished map.
 * StartLocalization is the way in at startup: it fills the tables first and picks a language
 * afterwards. The three lists carry the same set of keys, and a change to one has to be carried
 * into the others by hand.
 */
#include "game/content/Texts.h"

#include "engine/ui/Localization.h"

namespace gk {
namespace {

// The night's and the showcase's terms, and the menu's beside them.
std::map<std::string, std::string, std::less<>> WithMenuTerms(
    std::string_view language, std::map<std::string, std::string, std::less<>> terms) {
    // Moves the menu's entries across rather than copying them. A key that terms already holds is
    // kept as it is, so on a clash the wording in the lists below wins and the menu's is dropped
    // with the temporary map. If both had "back", for example, the one written in this file would
    // stay.
    terms.merge(MenuTerms(language));
    // The parameter was taken by value, so this return moves the merged map out and copies no
    // strings.
    return terms;
}

}  // namespace

// Each language's code is written twice, once for AddLanguage and once for WithMenuTerms, and the
// two must agree. MenuTerms answers an unknown code with English, so a slip there would show up as
// English menus inside another language, not as an error.
void RegisterTexts(Localization& localization) {
    // Neighbouring string literals are joined with nothing between them, so the space at the end
    // of each helpText piece is what keeps two words apart. Its two \n breaks make three lines.
    // The 5 in introEscape is plain text, so a different number of nights means editing all three
    // tables.
    localization.AddLanguage(
        "en", "English",
        WithMenuTerms(
            "en",
            {
                {"notif1", "The torches are burning low... The mine is waiting for you."},
                {"notif2", "Something is breathing in the dark tunnels. It misses you."},
                {"notif3", "Ten nights of silence. The thing below has learned your name."},
                {"night", "Night {NUMBER}"},
                {"pause", "Pause"},
                {"help", "Help"},
                {"resume", "Resume"},
                {"quit", "Quit"},
                {"introEscape", "Get out alive. Night {NUMBER} of 5."},
                {"back", "Back"},
                {"addFuel", "Hold to pour fuel"},
                {"scare", "Hold your ground"},
                {"tapToDig", "Tap the rock to dig"},
                {"overloaded", "Engine overloaded"},
                {"gameOver", "Night {NUMBER}: the mine kept you"},
                {"victory", "You escaped night {NUMBER}"},
                {"retry", "Retry"},
                {"continue", "Continue"},
                {"helpText",
                 "Keep the four torches burning: enter a tunnel and hold to pour fuel from your "
                 "stock.\nCrank the vent engine to keep the air breathable, but do not overload "
                 "it.\nDig through the rock until the bomb can be set, and stay in the light."},
                {"oxygen", "Air"},
                {"battery", "Battery"},
                {"fans", "Fans"},
                {"fuel", "Fuel"},
                {"showcaseTitle", "The Gloamkeep Mine"},
                {"showcaseHint", "Level three, east drift. Keep the flame fed."},
                {"showcaseStoke", "Stoke the torch"},
                {"showcaseWall", "NO WAY BACK"},
            }));
    // {NUMBER} is a placeholder and not a word to translate: it stands in night, introEscape,
    // gameOver and victory, spelled the same in every table. It may move within the sentence, as
    // word order asks. Here resume and continue share one wording, but they stay separate keys
    // because English tells them apart.
    localization.AddLanguage(
        "es", "Español",
        WithMenuTerms(
            "es",
            {
                {"notif1", "Las antorchas se están apagando... La mina te espera."},
                {"notif2", "Algo respira en los túneles oscuros. Te echa de menos."},
                {"notif3", "Diez noches de silencio. Lo que habita abajo ya conoce tu nombre."},
                {"night", "Noche {NUMBER}"},
                {"pause", "Pausa"},
                {"help", "Ayuda"},
                {"resume", "Continuar"},
                {"quit", "Salir"},
                {"introEscape", "Sal con vida. Noche {NUMBER} de 5."},
                {"back", "Volver"},
                {"addFuel", "Mantén para echar combustible"},
                {"scare", "Aguanta"},
                {"tapToDig", "Toca la roca para cavar"},
                {"overloaded", "Motor sobrecargado"},
                {"gameOver", "Noche {NUMBER}: la mina te atrapó"},
                {"victory", "Escapaste de la noche {NUMBER}"},
                {"retry", "Reintentar"},
                {"continue", "Continuar"},
                {"helpText",
                 "Mantén encendidas las cuatro antorchas: entra en un túnel y mantén pulsado para "
                 "echar combustible.\nArranca el motor de ventilación para que el aire siga "
                 "respirable, sin sobrecargarlo.\nCava la roca hasta poder colocar la bomba, y "
                 "quédate "
                 "en la luz."},
                {"oxygen", "Aire"},
                {"battery", "Batería"},
                {"fans", "Ventiladores"},
                {"fuel", "Combustible"},
                {"showcaseTitle", "La mina de Gloamkeep"},
                {"showcaseHint", "Nivel tres, galería este. Mantén viva la llama."},
                {"showcaseStoke", "Avivar la antorcha"},
                {"showcaseWall", "NO HAY VUELTA"},
            }));
    // German runs longer than English, which matters to whatever has to fit the text: addFuel has
    // 34 characters here against 17 in English. The accented letters stand directly in the
    // literals, so the encoding this source is saved and compiled in decides the bytes that reach
    // the screen.
    localization.AddLanguage(
        "de", "Deutsch",
        WithMenuTerms(
            "de",
            {
                {"notif1", "Die Fackeln brennen nieder... Die Mine wartet auf dich."},
                {"notif2", "Etwas atmet in den dunklen Stollen. Es vermisst dich."},
                {"notif3", "Zehn Nächte der Stille. Das Ding dort unten kennt jetzt deinen Namen."},
                {"night", "Nacht {NUMBER}"},
                {"pause", "Pause"},
                {"help", "Hilfe"},
                {"resume", "Weiter"},
                {"quit", "Beenden"},
                {"introEscape", "Komm lebend heraus. Nacht {NUMBER} von 5."},
                {"back", "Zurück"},
                {"addFuel", "Halten, um Brennstoff nachzugießen"},
                {"scare", "Standhalten"},
                {"tapToDig", "Tippe auf den Fels, um zu graben"},
                {"overloaded", "Motor überlastet"},
                {"gameOver", "Nacht {NUMBER}: die Mine hat dich behalten"},
                {"victory", "Du bist Nacht {NUMBER} entkommen"},
                {"retry", "Nochmal"},
                {"continue", "Weiter"},
                {"helpText",
                 "Halte die vier Fackeln am Brennen: geh in einen Stollen und halte gedrückt, um "
                 "Brennstoff nachzugießen.\nWirf den Lüftermotor an, damit die Luft atembar "
                 "bleibt, "
                 "aber überlaste ihn nicht.\nGrabe dich durch den Fels, bis die Bombe gelegt "
                 "werden "
                 "kann, und bleib im Licht."},
                {"oxygen", "Luft"},
                {"battery", "Batterie"},
                {"fans", "Lüfter"},
                {"fuel", "Brennstoff"},
                {"showcaseTitle", "Die Mine von Gloamkeep"},
                {"showcaseHint", "Dritte Sohle, Oststrecke. Halte die Flamme am Leben."},
                {"showcaseStoke", "Fackel schüren"},
                {"showcaseWall", "KEIN ZURÜCK"},
            }));
}

void StartLocalization(Localization& localization, std::string_view savedLanguage,
                       std::string_view deviceLocale) {
    // The tables go in before the choice is made, so that the saved language and the device's
    // locale are matched against languages that are already there.
    RegisterTexts(localization);
    localization.ChooseStartLanguage(savedLanguage, deviceLocale);
}

}  // namespace gk
