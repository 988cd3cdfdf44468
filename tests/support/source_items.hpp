#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/source_file.hpp"
#include "reader/column_item_reader.hpp"
#include "support/program_runner.hpp"

namespace meridox::testing {

// The items of a source, as the column table is read.
struct ItemReading {
    std::vector<Text> items;
    ReadResult::Kind end = ReadResult::Kind::item;  // what came instead of the next item
};

// A source written into a temporary directory and read item by item.
class SourceItemsTest : public ::testing::Test {
protected:
    Text fileWith(const std::string& content) const
    {
        std::string path = directory_ + "/source.log";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    // Every item up to the first read that gives none; after it the source
    // has ended.
    static ItemReading readAll(ColumnItemReader& items)
    {
        ItemReading reading;
        for (ReadResult read = items.next();; read = items.next()) {
            if (read.kind != ReadResult::Kind::item) {
                reading.end = read.kind;
                break;
            }
            reading.items.emplace_back(read.item);
        }
        EXPECT_EQ(items.next().kind, ReadResult::Kind::endOfSource);
        return reading;
    }

    static ItemReading readAll(SourceFile& source)
    {
        ColumnItemReader items(source);
        return readAll(items);
    }

    ItemReading readAll(const std::string& content) const
    {
        SourceFile source;
        source.open(fileWith(content));
        return readAll(source);
    }

    TempDirectory temp_;
    std::string directory_ = temp_.path();
};

}  // namespace meridox::testing
