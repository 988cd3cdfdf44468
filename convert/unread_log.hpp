#pragma once

#include <optional>
#include <string_view>

#include "convert/log_format.hpp"

namespace meridox {

// A log in a form that is known and not read (ADX, Cabrillo): named, so
// that it is not misread as a column table, and nothing is converted.
class UnreadLog final : public LogFormat {
public:
    explicit UnreadLog(UnreadForm form) noexcept : form_(form) {}

    // The form of a source's start, when it is one of these.
    [[nodiscard]] static std::optional<UnreadForm> formOf(std::string_view start) noexcept;

    [[nodiscard]] ReadResult read(SourceFile&) override { return {}; }
    void take(const ReadResult&, ItemOutcome&) override {}
    [[nodiscard]] FormatEnd finish(ItemOutcome&) override
    {
        FormatEnd end;
        end.kind = FormatEnd::Kind::unreadForm;
        end.form = form_;
        return end;
    }
    // Nothing of it is read: no view to feed.
    void reportTo(ContestReport&) override {}
    [[nodiscard]] bool headerPhase() const noexcept override { return false; }
    [[nodiscard]] TargetHeaderLines targetHeader() const override { return {}; }
    // Any group: the conversion then says which form is not read.
    [[nodiscard]] OwnGroup ownGroup(const Text&, std::string_view) const override
    {
        OwnGroup own;
        own.group = ScoringGroup::fallback();
        return own;
    }
    [[nodiscard]] DataFileNaming nameDataFile(const Text&, SourceFile&,
                                              std::optional<ScoringGroup>) override
    {
        DataFileNaming naming;
        naming.refusal = NamingRefusal::unreadForm;
        naming.unreadForm = form_;
        return naming;
    }

private:
    UnreadForm form_;
};

}  // namespace meridox
