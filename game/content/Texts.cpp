#include "game/content/Texts.h"

#include "engine/ui/Localization.h"

namespace gk {

void RegisterTexts(Localization& localization) {
    localization.AddLanguage("en", "English",
                             {
                                 {"notif1", "The torches are burning low... The mine is waiting for you."},
                                 {"notif2", "Something is breathing in the dark tunnels. It misses you."},
                                 {"notif3", "Ten nights of silence. The thing below has learned your name."},
                                 {"night", "Night {NUMBER}"},
                                 {"pause", "Pause"},
                                 {"help", "Help"},
                                 {"resume", "Resume"},
                                 {"quit", "Quit"},
                                 {"showcaseTitle", "The Gloamkeep Mine"},
                                 {"showcaseHint", "Level three, east drift. Keep the flame fed."},
                                 {"showcaseStoke", "Stoke the torch"},
                                 {"showcaseWall", "NO WAY BACK"},
                             });
    localization.AddLanguage("es", "Español",
                             {
                                 {"notif1", "Las antorchas se están apagando... La mina te espera."},
                                 {"notif2", "Algo respira en los túneles oscuros. Te echa de menos."},
                                 {"notif3", "Diez noches de silencio. Lo que habita abajo ya conoce tu nombre."},
                                 {"night", "Noche {NUMBER}"},
                                 {"pause", "Pausa"},
                                 {"help", "Ayuda"},
                                 {"resume", "Continuar"},
                                 {"quit", "Salir"},
                                 {"showcaseTitle", "La mina de Gloamkeep"},
                                 {"showcaseHint", "Nivel tres, galería este. Mantén viva la llama."},
                                 {"showcaseStoke", "Avivar la antorcha"},
                                 {"showcaseWall", "NO HAY VUELTA"},
                             });
    localization.AddLanguage("de", "Deutsch",
                             {
                                 {"notif1", "Die Fackeln brennen nieder... Die Mine wartet auf dich."},
                                 {"notif2", "Etwas atmet in den dunklen Stollen. Es vermisst dich."},
                                 {"notif3", "Zehn Nächte der Stille. Das Ding dort unten kennt jetzt deinen Namen."},
                                 {"night", "Nacht {NUMBER}"},
                                 {"pause", "Pause"},
                                 {"help", "Hilfe"},
                                 {"resume", "Weiter"},
                                 {"quit", "Beenden"},
                                 {"showcaseTitle", "Die Mine von Gloamkeep"},
                                 {"showcaseHint", "Dritte Sohle, Oststrecke. Halte die Flamme am Leben."},
                                 {"showcaseStoke", "Fackel schüren"},
                                 {"showcaseWall", "KEIN ZURÜCK"},
                             });
}

void StartLocalization(Localization& localization, std::string_view savedLanguage, std::string_view deviceLocale) {
    RegisterTexts(localization);
    localization.ChooseStartLanguage(savedLanguage, deviceLocale);
}

}  // namespace gk
