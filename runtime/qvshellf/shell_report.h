// What the shell functions tell a person, in the message language, through the message
// box; every report is also written to standard error.
#pragma once

#include <string>

#include "startup/ground/localized.h"

namespace shell_text {
// %1 is the file or address; %2 the reason, where there is one.
inline constexpr Localized kRefused = {
    "No se abre \"%1\": solo se abren documentos existentes y direcciones http, https o mailto.",
    "Não se abre \"%1\": só se abrem documentos existentes e endereços http, https ou mailto.",
    "\"%1\" non viene aperto: si aprono solo documenti esistenti e indirizzi http, https o mailto.",
    "\"%1\" is not opened: only existing documents and http, https or mailto addresses are opened."};
inline constexpr Localized kCannotOpen = {"No se pudo abrir \"%1\": %2", "Não foi possível abrir \"%1\": %2",
                                          "Impossibile aprire \"%1\": %2", "Could not open \"%1\": %2"};
inline constexpr Localized kCannotPrint = {"No se pudo imprimir \"%1\": %2", "Não foi possível imprimir \"%1\": %2",
                                           "Impossibile stampare \"%1\": %2", "Could not print \"%1\": %2"};
inline constexpr Localized kCannotRun = {"No se pudo ejecutar \"%1\": %2", "Não foi possível executar \"%1\": %2",
                                         "Impossibile eseguire \"%1\": %2", "Could not run \"%1\": %2"};
inline constexpr Localized kOpenWith = {"Abrir con", "Abrir com", "Apri con", "Open with"};
inline constexpr Localized kChooseProgram = {
    "Elija el programa para abrir \"%1\":", "Escolha o programa para abrir \"%1\":",
    "Scegliere il programma per aprire \"%1\":", "Choose the program to open \"%1\" with:"};
}  // namespace shell_text

// The text in the message language with %1 and %2 filled in.
std::string shell_message(const Localized& text, const std::string& name, const std::string& reason = "");
// Shows the message (exclamation icon, OK) and writes it to standard error.
void report_shell(const std::string& message);
