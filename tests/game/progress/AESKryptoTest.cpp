/*
 * Checks the encryption of stored text: UTF-8 goes through AES-256 in CBC mode and Base64, and
 * back again. The same table of sample texts feeds a plain round trip and a comparison with the
 * openssl command-line tool, which must agree with the class in both directions. Damaged input is
 * then built by hand, partly through the byte overloads and a separate Base64 encoder, to check
 * the reason carried by the thrown error. The last test covers byte sequences that are not valid
 * UTF-8.
 */
#include "game/progress/AESKrypto.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace gk {
namespace {

using Reason = DecodeError::Reason;

// Collects what a shell command prints, by byte count and not as C strings, so zero bytes in
// decrypted text survive. A pipe that cannot be opened gives an empty result.
std::string RunTool(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

// The shell returns zero when the tool exists and runs; its output is discarded to keep the test
// log quiet.
bool HasOpenSslTool() {
    return std::system("openssl version >/dev/null 2>&1") == 0;
}

// The command-line tool, keyed with the same build settings as the game.
std::string OpenSsl(const std::string& direction, const std::string& input) {
    // mkstemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/gk-aes-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return "(no temp file)";
    // The input travels in a file because shell quoting could not carry quotes, line breaks or
    // zero bytes unchanged. Failures come back as readable text, which then shows up in the failed
    // comparison.
    if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return "(short write)";
    close(fd);
    // The key and IV macros must be string literals, since they are joined to their neighbours at
    // compile time, and hexadecimal, as the tool expects. -A keeps the Base64 on one line, and
    // 2>&1 brings an error message into the result.
    std::string output = RunTool("openssl enc " + direction +
                                 " -aes-256-cbc -K " GLOAMKEEP_STORE_KEY " -iv " GLOAMKEEP_STORE_IV
                                 " -base64 -A -in " +
                                 path + " 2>&1");
    unlink(path);
    return output;
}

// Standard Base64 written out here, independent of the code under test.
std::string Base64Of(const std::vector<uint8_t>& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes are packed into 24 bits and cut into four groups of six. For the single byte
        // 7, n is 0x070000: the groups 1 and 48 give "Bw", and the two missing bytes become "==".
        uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// The lengths lie on both sides of a block boundary, and the non-ASCII samples have more bytes
// than characters. The last entry needs its explicit length of 11, because a plain literal would
// end at the zero byte.
const std::string texts[] = {
    "",
    "a",
    "winCount",
    "fifteen bytes!!",   // 15 bytes: one block
    "sixteen bytes!!!",  // 16 bytes: a whole block of padding follows
    "lastPlayedTimestamp",
    "-2147483648",
    "Grüße aus der Tiefe",
    "深い洞窟",
    "torch \xF0\x9F\x94\xA5 lit",
    std::string("zero\0inside", 11),
};

TEST(AESKryptoTest, TextRoundTripsThroughBase64) {
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string encrypted = AESKrypto().Encrypt(text);
        // Padding adds 1 to 16 bytes, so a full block gains another one. 15 bytes give one block
        // and 4 x (18 / 3) = 24 characters; 16 bytes give two blocks and 4 x (34 / 3) = 44, with
        // integer division.
        size_t blocks = text.size() / 16 + 1;
        EXPECT_EQ(encrypted.size(), 4 * ((blocks * 16 + 2) / 3));
        EXPECT_EQ(encrypted.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(AESKrypto().Decrypt(encrypted), text);
    }
}

// The same name has to give the same text from a reused object and from a new one, so the IV is
// fixed and no state is carried from one call to the next.
TEST(AESKryptoTest, KeyNamesEncryptToFixedLengthsAndTheSameTextEveryTime) {
    AESKrypto krypto;
    std::string once = krypto.Encrypt("savedProgress");
    EXPECT_EQ(once.size(), 24u);  // up to 15 bytes: one block
    EXPECT_EQ(krypto.Encrypt("savedProgress"), once) << "a reused object restarts from the IV";
    EXPECT_EQ(AESKrypto().Encrypt("savedProgress"), once);
    EXPECT_EQ(AESKrypto().Encrypt("escape1deathsXYZ").size(), 44u);  // 16 bytes: two blocks
    EXPECT_NE(AESKrypto().Encrypt("winCount"), AESKrypto().Encrypt("deathCount"));
}

TEST(AESKryptoTest, OpenSslToolAgreesInBothDirections) {
    if (!HasOpenSslTool()) GTEST_SKIP() << "the openssl command-line tool is not installed";
    for (const std::string& text : texts) {
        if (text.empty()) continue;  // the tool writes nothing for empty input
        SCOPED_TRACE(text);
        std::string ours = AESKrypto().Encrypt(text);
        EXPECT_EQ(OpenSsl("-d", ours + "\n"), text);
        std::string theirs = OpenSsl("-e", text);
        // The tool may end its output with a line break, which is not part of the Base64 text.
        if (!theirs.empty() && theirs.back() == '\n') theirs.pop_back();
        EXPECT_EQ(theirs, ours);
        EXPECT_EQ(AESKrypto().Decrypt(theirs), text);
    }
}

// The byte overloads leave out Base64 and the UTF-8 step: five bytes become one raw block of 16,
// and values that are not valid text come back unchanged.
TEST(AESKryptoTest, ByteTransformIsTheCipherAlone) {
    std::vector<uint8_t> plain{0, 1, 2, 250, 255};
    std::vector<uint8_t> cipher = AESKrypto().Encrypt(plain);
    EXPECT_EQ(cipher.size(), 16u);
    EXPECT_EQ(AESKrypto().Decrypt(cipher), plain);
    EXPECT_EQ(AESKrypto().Encrypt(std::vector<uint8_t>{}).size(), 16u) << "padding only";
}

TEST(AESKryptoTest, DamagedTextIsReportedWithItsReason) {
    // One block whose plain text ends in 0x00: it can never carry valid padding. In CBC the
    // first block of a longer cipher text depends only on the IV and its own plain text.
    std::vector<uint8_t> endsInZero(16, 'x');
    endsInZero.back() = 0;
    std::vector<uint8_t> cipher = AESKrypto().Encrypt(endsInZero);
    // Sixteen plain bytes encrypt to two blocks, the second being padding. Cutting it off makes
    // the zero byte the last one, where a padding count from 1 to 16 is expected.
    cipher.resize(16);
    std::string wellFormed = AESKrypto().Encrypt("winCount");
    std::string twoBlocks = AESKrypto().Encrypt("sixteen bytes!!!");

    struct Case {
        const char* name;
        std::string text;
        Reason reason;
    };
    // Apart from the length case, the NotBase64 inputs keep a length that is a multiple of 4, so
    // the length rule cannot be what rejects them. The cut of twoBlocks to 32 characters is valid
    // Base64 for 24 bytes, one and a half blocks.
    const Case cases[] = {
        {"character outside the alphabet", "abc$" + wellFormed.substr(4), Reason::NotBase64},
        {"url-safe alphabet", "ab-_" + wellFormed.substr(4), Reason::NotBase64},
        {"length not a multiple of 4", wellFormed.substr(1), Reason::NotBase64},
        {"padding in the middle", "QQ==" + wellFormed, Reason::NotBase64},
        {"three padding characters", wellFormed.substr(0, 20) + "A===", Reason::NotBase64},
        {"white space", wellFormed.substr(0, 20) + " " + wellFormed.substr(21), Reason::NotBase64},
        {"empty text", "", Reason::WrongLength},
        {"one byte", Base64Of({7}), Reason::WrongLength},
        {"seventeen bytes", Base64Of(std::vector<uint8_t>(17, 7)), Reason::WrongLength},
        {"a block and a half", twoBlocks.substr(0, 32), Reason::WrongLength},
        {"plain text that ends in zero", Base64Of(cipher), Reason::BadPadding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            std::string decoded = AESKrypto().Decrypt(c.text);
            // Reached when nothing was thrown, so a damaged text that decodes quietly counts as a
            // failure and shows what it became.
            ADD_FAILURE() << "decoded to \"" << decoded << "\"";
        } catch (const DecodeError& error) {
            EXPECT_EQ(error.GetReason(), c.reason) << error.what();
        }
    }
    // The byte overload checks the length as well: 15 bytes are not a whole block.
    EXPECT_THROW((void)AESKrypto().Decrypt(std::vector<uint8_t>(15, 1)), DecodeError);
}

TEST(AESKryptoTest, BrokenUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string r = "\xEF\xBF\xBD";
    // The first sample is split into two literals because the B would otherwise be read as another
    // digit of the hex escape. A truncated but valid beginning gives one replacement, while in the
    // overlong, surrogate and out-of-range forms each byte gives its own.
    const Case cases[] = {
        {"A\xFF"
         "B",
         "A" + r + "B"},
        {"\xE6\x97", r},                      // a cut-off sequence is one replacement
        {"\xC0\xAF", r + r},                  // overlong form
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"ok \xE2\x82\xAC", "ok \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The byte overload encrypts the broken sequence as it is, so the repair seen in fromBytes
        // must happen while decrypting to text.
        std::vector<uint8_t> raw(c.bytes.begin(), c.bytes.end());
        std::string stored = AESKrypto().Encrypt(c.text);  // the valid text, for comparison
        // Cipher text of the raw bytes, through the byte transform, read back as text.
        std::string fromBytes = AESKrypto().Decrypt(Base64Of(AESKrypto().Encrypt(raw)));
        EXPECT_EQ(fromBytes, c.text);
        // The text overload repairs before it encrypts: broken input gives the same cipher text as
        // its already repaired form.
        EXPECT_EQ(AESKrypto().Encrypt(c.bytes), stored) << "text is encoded as valid UTF-8";
    }
}

}  // namespace
}  // namespace gk
