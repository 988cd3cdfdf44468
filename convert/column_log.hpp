#pragma once

#include <optional>
#include <string_view>

#include "convert/contact_path.hpp"
#include "convert/log_format.hpp"
#include "reader/column_item_reader.hpp"
#include "reader/qso_line_parser.hpp"

namespace meridox {

// The column table: read item by item, the header looked for first, then
// every item a possible contact line; any log that is in no other form.
class ColumnLog final : public LogFormat {
public:
    explicit ColumnLog(ScoringGroup group) noexcept : group_(group) {}

    [[nodiscard]] ReadResult read(SourceFile& source) override
    {
        // The item reader keeps the TAB column of its source from item to item.
        if (!items_) {
            items_.emplace(source);
        }
        return items_->next();
    }
    void take(const ReadResult& read, ItemOutcome& outcome) override
    {
        // An unclosed quote has had its line: the item is taken as it is.
        take(read.item, read.spannedLines && !read.unclosed, outcome);
    }
    // One item. spannedLines: it was quoted, held a line end and found its
    // closing quote; it then shows first that those lines were read as one.
    void take(std::string_view item, bool spannedLines, ItemOutcome& outcome);
    [[nodiscard]] FormatEnd finish(ItemOutcome&) override { return {}; }
    // The km column is the log's own points; the table marks no duplicates.
    void reportTo(ContestReport& report) override;
    [[nodiscard]] bool headerPhase() const noexcept override { return path_.headerPhase(); }
    [[nodiscard]] TargetHeaderLines targetHeader() const override
    {
        return path_.targetHeader(group_);
    }
    // By the rule of its name, else by its "Wertungsgruppe:".
    [[nodiscard]] OwnGroup ownGroup(const Text& log, std::string_view start) const override;
    // By the rule of its name; a name that says another form is refused.
    [[nodiscard]] DataFileNaming nameDataFile(const Text& log, SourceFile& source,
                                              std::optional<ScoringGroup> given) override;

private:
    // A whole contact of a log that is reported on, with its km as its own points.
    void takeReported(const QsoLineResult& qso, std::string_view item, ItemOutcome& outcome);

    ScoringGroup group_;
    ContactPath path_;
    std::optional<ColumnItemReader> items_;
};

}  // namespace meridox
