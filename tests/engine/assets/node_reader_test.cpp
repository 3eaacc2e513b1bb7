/*
 * Holds the quick NodeReader to the trees of the complete parser by comparing fingerprints. Fully
 * turns a ContentError into text, so trees and errors compare as plain strings, while Quickly
 * gives nullopt where the quick reader gives up. One test walks the game's content; the other
 * takes short texts and states for each whether the quick reader must read it or decline.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "engine/assets/node_reader.h"
#include "engine/platform/files.h"
#include "support/test_paths.h"

namespace test {
namespace {

using namespace engine;

/// What the complete parser makes of it, or its error.
std::string Fully(std::string_view text) {
    try {
        return Node::ParseFully(text, "T.yaml").Fingerprint();
    } catch (const ContentError& error) {
        // The last test builds this same prefix by hand before it compares, so the two must stay
        // alike.
        return std::string("error: ") + error.what();
    }
}

std::optional<std::string> Quickly(std::string_view text) {
    const std::optional<Node> node = NodeReader(text, "T.yaml").Read();
    return node ? std::optional(node->Fingerprint()) : std::nullopt;
}

TEST(NodeReader, ReadsEveryFileOfTheGameAsTheCompleteParserDoes) {
    int read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() / "content")) {
        if (entry.path().extension() != ".yaml") continue;
        const std::string text = ReadFile(entry.path());
        const std::optional<std::string> quick = Quickly(text);
        // Only texts over several lines, which are few, are left to the complete parser.
        const bool blockText = text.find(": |") != text.npos || text.find(": >") != text.npos;
        // Checked both ways: giving up on a plain file fails, and so does reading one with block
        // text. The search knows nothing of quoting, so a quoted ": >" counts as block text too.
        EXPECT_EQ(quick.has_value(), !blockText) << entry.path();
        if (!quick) continue;
        EXPECT_EQ(*quick, Fully(text)) << entry.path();
        ++read;
    }
    // Without this the test would pass on an empty folder, having compared nothing.
    EXPECT_GT(read, 500);
}

TEST(NodeReader, GivesTheSameTreeOrLeavesItToTheCompleteParser) {
    // Each is read alike by both, or given up on; `true` where this reader must read it.
    const std::pair<std::string_view, bool> cases[] = {
        {"a: 1\nb: [x, -2, {c: d}]\n", true},
        {"a:\n  b: 1\n  c:\n    - x\n    - y: 1\n      z: ~\n", true},
        {"list:\n- a\n- b\nnext: 1\n", true},
        {"a:\nb:\n", true},
        {"a:\n  # a note\n\nb: 1 # and another\n", true},
        {"_base: &b {x: 1, y: 2}\nc: {<<: *b, y: 3}\nd: [*b, *b]\n", true},
        {"_two: [&p {x: 1}, &q {y: 2}]\ne: {<<: [*p, *q], z: 0}\n", true},
        {"a: &s\n  x: 1\nb: *s\n", true},
        {"a: [K: {v: 1}, L: 2]\n", true},
        {"a: \"q\\\"uo\\\\te\\n\"\nb: 'it''s'\nc: ''\nd: \"null\"\ne: null\nf: Null\ng: ~x\n", true},
        {"a: http://x.y/z#frag\nb: x:y\nc: a, b [c] {d}\n", true},
        {"a: [1,\n  2, {b: c,\n  d: e}]\n", true},
        {"- 1\n- two\n", true},
        {"just words\n", true},
        {"a: 1\na: 2\n", false},
        {"a: *nothing\n", false},
        {"a: &x [*x]\n", false},
        {"a: [", false},
        {"a: b: c\n", false},
        {"a: long\n  words\n", false},
        {"a: |\n  text\n", false},
        {"a: !tag x\n", false},
        {"\ta: 1\n", false},
        {"--- \na: 1\n", false},
        {"? a\n: b\n", false},
        {"a: {b}\n", false},
        {"a: [b, ]\n", false},
        {"a: \"\\u0041\"\n", false},
        {"a:  x\n b: y\n", false},
        {"a: [x\n y]\n", false},
        {"", false},
    };
    for (const auto& [text, mustRead] : cases) {
        const std::optional<std::string> quick = Quickly(text);
        EXPECT_EQ(quick.has_value(), mustRead) << text;
        if (quick) {
            EXPECT_EQ(*quick, Fully(text)) << text;
        }
        // Whoever reads it, the game gets one tree, or one error.
        try {
            // If just one of the two parsers throws, a fingerprint meets an "error: " text and the
            // check fails; if both throw, their messages must be the same.
            EXPECT_EQ(Node::Parse(text, "T.yaml").Fingerprint(), Fully(text)) << text;
        } catch (const ContentError& error) {
            EXPECT_EQ(std::string("error: ") + error.what(), Fully(text)) << text;
        }
    }
}

}  // namespace
}  // namespace test
