/*
 * Filters and counts the screen lines of a conversion. In quiet mode a contact line is held back
 * until a message needs it.
 */
#include "app/conversion_screen.hpp"

#include "app/summary_line.hpp"
#include "console/console.hpp"

namespace meridox {

void ConversionScreen::showContact(std::string_view line)
{
    if (!quiet_) {
        showLine(console_, line);
        return;
    }
    // Copied, because the view need not outlive this call.
    pendingContact_.assign(line);
    contactPending_ = true;
}

void ConversionScreen::showRecord(std::string_view line)
{
    if (!quiet_) {
        showLine(console_, line);
    }
}

void ConversionScreen::showMessage(std::string_view line)
{
    ++messages_;
    // Clearing the flag keeps a second message from repeating the contact line.
    if (contactPending_) {
        showLine(console_, pendingContact_);
        contactPending_ = false;
    }
    showLine(console_, line);
}

void ConversionScreen::showOther(std::string_view line)
{
    contactPending_ = false;
    if (!quiet_) {
        showLine(console_, line);
    }
}

void ConversionScreen::showSummary(long recordsWritten)
{
    contactPending_ = false;
    showLine(console_, summaryLine(recordsWritten, messages_));
}

}  // namespace meridox
