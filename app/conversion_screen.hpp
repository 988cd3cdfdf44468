#pragma once

#include <string_view>

#include "text/text.hpp"

namespace meridox {

class Console;

// What one conversion shows, and what -q leaves of it: each "Fehler: " line,
// after the contact line it belongs to where there is one, and the summary.
// Counts the "Fehler: " lines for the summary.
class ConversionScreen {
public:
    ConversionScreen(Console& console, bool quiet) : console_(console), quiet_(quiet) {}

    // Each item read: a message from here on belongs to no earlier contact.
    void startItem() noexcept { contactPending_ = false; }
    // The echo of a contact line.
    void showContact(std::string_view line);
    // The record written for the contact shown last.
    void showRecord(std::string_view line);
    // A "Fehler: " line; it belongs to the contact of the item, if any.
    void showMessage(std::string_view line);
    // Any other line of the conversion ("Datei ... zu Ende").
    void showOther(std::string_view line);
    // "N Datensätze geschrieben, M Fehlermeldungen", shown also under -q.
    void showSummary(long recordsWritten);

    [[nodiscard]] long messagesShown() const noexcept { return messages_; }
    [[nodiscard]] bool quiet() const noexcept { return quiet_; }

private:
    Console& console_;
    bool quiet_;
    long messages_ = 0;
    Text pendingContact_;  // under -q: the contact line not yet shown
    bool contactPending_ = false;
};

}  // namespace meridox
