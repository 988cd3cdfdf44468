#include "files/error_reason.hpp"

#include <cerrno>
#include <cstring>

namespace meridox {

namespace {

constexpr const char* noSpace = "kein Platz mehr auf dem Datentr\x84ger";

}  // namespace

Text writeFailureReason(int error)
{
    return error == ENOSPC || error == EDQUOT ? noSpace : "Schreibfehler";
}

Text errorReason(int error)
{
    // Code page 437: \x81 is u-umlaut, \x84 a-umlaut, \x94 o-umlaut, \xe1 sharp s.
    switch (error) {
        case ENOENT: return "nicht gefunden";
        case EACCES:
        case EPERM: return "keine Berechtigung";
        case EISDIR: return "ist ein Verzeichnis";
        case ENOTDIR: return "ein Teil des Pfades ist kein Verzeichnis";
        case EROFS: return "schreibgesch\x81tztes Dateisystem";
        case ENOSPC: return noSpace;
        case EDQUOT: return "Speicherkontingent ersch\x94pft";
        case EWOULDBLOCK: return "von einem anderen Lauf gesperrt";
        case ENAMETOOLONG: return "Name zu lang";
        case ELOOP: return "zu viele symbolische Verkn\x81pfungen";
        case EMFILE:
        case ENFILE: return "zu viele offene Dateien";
        case EFBIG: return "Datei zu gro\xe1";
        case EIO: return "Ein-/Ausgabefehler";
        case ETXTBSY:
        case EBUSY: return "wird gerade benutzt";
        default: break;
    }
    // The program sets no locale, so this is the C locale's plain ASCII text.
    return std::strerror(error);
}

}  // namespace meridox
