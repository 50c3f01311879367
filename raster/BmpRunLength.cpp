/*
 * Decodes run-length bitmap data in one pass over byte pairs, writing palette colours straight
 * into the bitmap. Decode reads a pair and hands it to Encoded, Absolute or EndOfLine; the first
 * two check the whole run with CheckRoom before Put stores pixels one by one. All of them share
 * the cursor x_ and row_, which only moves forward, so a full cursor at the end proves that no
 * pixel was skipped. Pixels are stored as they are read, so a failure partway leaves the earlier
 * ones in the bitmap.
 */
#include "raster/BmpRunLength.h"

#include <string>

namespace {

std::string Str(std::int64_t value) {
    return std::to_string(value);
}

class TRunLengthDecoder {
public:
    TRunLengthDecoder(const TBmpBytes& file, const TBmpHeader& header, TBitmap& bitmap)
        : file_(file), header_(header), bitmap_(bitmap),
          fourBit_(header.Compression == TBmpCompression::Rle4) {}

    void Decode() {
        std::size_t at = header_.PixelsAt;
        const std::size_t end = file_.Size();
        while (true) {
            // The subtraction is unsigned, so at must never pass end: PixelsAt has to lie within
            // the file, and each step forward is covered by a length check. A single leftover byte
            // counts as the end of the data too.
            if (end - at < 2) {
                if (Complete()) {
                    return; // every pixel is defined; only the end-of-bitmap marker is missing
                }
                TBmpBytes::Fail("the run-length data" + file_.At(at) +
                                " ends before the end of the bitmap, leaving pixels from " +
                                Cursor() + " on undefined");
            }
            const std::uint8_t count = file_.U8(at);
            const std::uint8_t value = file_.U8(at + 1);
            if (count > 0) {
                Encoded(at, count, value);
                at += 2;
                continue;
            }
            switch (value) {
            case 0:
                EndOfLine(at);
                at += 2;
                break;
            case 1:
                if (!Complete()) {
                    TBmpBytes::Fail("the end of bitmap" + file_.At(at) + " leaves pixels from " +
                                    Cursor() + " on undefined");
                }
                return;
            // Fail must not return here: control would run on into the default case and read the
            // delta as an absolute run of 2 pixels.
            case 2:
                TBmpBytes::Fail("the delta" + file_.At(at) + " at " + Cursor() +
                                " skips pixels, which the file would leave undefined");
            default:
                at = Absolute(at, value);
                break;
            }
        }
    }

private:
    // Two cursor positions count as finished, because the end of line after the last row is
    // optional. With 2 rows of 4 pixels, both row_ 2 and row_ 1 with x_ 4 are complete.
    bool Complete() const {
        return row_ == header_.Rows || (row_ == header_.Rows - 1 && x_ == header_.Width);
    }

    // Turns the stored row into a bitmap row: of 3 rows, row_ 0 is y 2. Once row_ equals Rows this
    // gives -1, so callers that write pixels check the row first.
    int Y() const { return header_.Rows - 1 - row_; }

    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "(" + std::string&&.
    std::string Cursor() const {
        std::string text("(");
        text += Str(x_);
        text += ", ";
        text += Str(Y());
        text += ")";
        return text;
    }

    // A run of `count` pixels starting at the cursor must end within its row.
    void CheckRoom(std::size_t at, int count, const char* what) const {
        if (row_ == header_.Rows) {
            TBmpBytes::Fail(std::string("the ") + what + file_.At(at) +
                            " lies past the last row of the bitmap");
        }
        // A full row does not wrap by itself; x_ stays at Width until an end of line. In a row 10
        // pixels wide with x_ at 8, a run of 2 fits and a run of 3 is refused.
        if (x_ + count > header_.Width) {
            TBmpBytes::Fail(std::string("the ") + what + " of " + Str(count) + " pixels" +
                            file_.At(at) + " from " + Cursor() + " runs past the end of its row, " +
                            Str(header_.Width) + " pixels wide");
        }
    }

    // Relies on an earlier CheckRoom for the position and checks only the colour index. Here at is
    // the offset of the byte that held the index, used for the message.
    void Put(std::size_t at, unsigned index) {
        if (index >= header_.Palette.size()) {
            TBmpBytes::Fail("the pixel " + Cursor() + file_.At(at) + " has colour index " +
                            Str(index) + ", past the colour table of " +
                            Str(static_cast<std::int64_t>(header_.Palette.size())) + " colours");
        }
        bitmap_.ScanLine(Y())[x_] = header_.Palette[index];
        ++x_;
    }

    void Encoded(std::size_t at, int count, std::uint8_t value) {
        CheckRoom(at, count, "run");
        for (int i = 0; i < count; ++i) {
            // In 4-bit data the two nibbles alternate, high one first: count 5 with value 0x3A
            // gives the indices 3, 10, 3, 10, 3.
            Put(at + 1, fourBit_ ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
        }
    }

    // Returns the offset behind the run and its padding to a 16-bit boundary.
    std::size_t Absolute(std::size_t at, int count) {
        CheckRoom(at, count, "absolute run");
        const std::size_t bytes = fourBit_ ? (static_cast<std::size_t>(count) + 1) / 2 : count;
        const std::size_t padded = bytes + bytes % 2;
        // Decode has already seen 2 bytes at this offset, so the subtraction cannot wrap. The
        // padding must be present as well, which keeps the returned offset within the file.
        if (file_.Size() - at - 2 < padded) {
            TBmpBytes::Fail("the absolute run of " + Str(count) + " pixels" + file_.At(at) +
                            " needs " + Str(static_cast<std::int64_t>(padded)) + " bytes, " +
                            Str(static_cast<std::int64_t>(file_.Size() - at - 2)) + " remain");
        }
        const std::size_t data = at + 2;
        for (int i = 0; i < count; ++i) {
            const std::size_t byteAt = data + (fourBit_ ? i / 2 : i);
            const std::uint8_t byte = file_.U8(byteAt);
            Put(byteAt, fourBit_ ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
        }
        return data + padded;
    }

    void EndOfLine(std::size_t at) {
        if (row_ == header_.Rows) {
            TBmpBytes::Fail("the end of line" + file_.At(at) +
                            " lies past the last row of the bitmap");
        }
        if (x_ < header_.Width) {
            TBmpBytes::Fail("the end of line" + file_.At(at) + " leaves pixels " + Str(x_) +
                            " to " + Str(header_.Width - 1) + " of row " + Str(Y()) + " undefined");
        }
        x_ = 0;
        ++row_;
    }

    const TBmpBytes& file_;
    const TBmpHeader& header_;
    TBitmap& bitmap_;
    const bool fourBit_;
    // Column of the next pixel, from 0 to Width; Width means that the row is full and waits for
    // its end of line.
    int x_ = 0;
    int row_ = 0; // counted from the bottom row, as the data is stored
};

} // namespace

void DecodeRunLength(const TBmpBytes& file, const TBmpHeader& header, TBitmap& bitmap) {
    TRunLengthDecoder(file, header, bitmap).Decode();
}
