#pragma once
// The extension blocks that came before an image in a read file, kept as read.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vantle {

enum TExtensionKind : uint8_t {
    etGraphicControl = 0,
    etPlainText = 1,
    etApplication = 2,
    etComment = 3,
};

// Data sub-blocks without their length bytes, in file order.
using TSubBlocks = std::vector<std::string>;

// The 6 bytes after the 0xF9 label. Flags: disposal method in bits 2-4,
// transparent-colour flag in bit 0.
struct TGraphicControl {
    uint8_t BlockSize = 0;
    uint8_t Flags = 0;
    uint16_t DelayTime = 0;
    uint8_t TransparentIndex = 0;
    uint8_t Terminator = 0;
};

struct TPlainText {
    std::array<uint8_t, 13> TextHeader{};  // block size byte and the text-grid data
    TSubBlocks TextBlocks;
};

struct TApplicationExtension {
    std::array<uint8_t, 12> AppHeader{};  // block size byte, identifier, authentication code
    TSubBlocks AppBlocks;
};

struct TComment {
    TSubBlocks CommentBlocks;
};

// One extension block; its kind is the kind of payload it holds.
struct TExtension {
    std::variant<TGraphicControl, TPlainText, TApplicationExtension, TComment> Payload;

    TExtensionKind ExtensionKind() const { return TExtensionKind(Payload.index()); }
};

// Owns its extensions, in file order.
class TExtensionList {
public:
    TExtensionList() = default;
    TExtensionList(const TExtensionList&) = delete;
    TExtensionList& operator=(const TExtensionList&) = delete;
    ~TExtensionList();

    void Add(std::unique_ptr<TExtension> extension) { items_.push_back(std::move(extension)); }
    int32_t Count() const { return int32_t(items_.size()); }
    // From 0, as the platform's lists count; others raise the list's index error.
    TExtension& Items(int32_t index) const;

private:
    std::vector<std::unique_ptr<TExtension>> items_;
};

} // namespace vantle
