#pragma once

#include <string>

#include "engine/scene/object.h"

namespace engine {

/// Data that is loaded once, shared by all who refer to it, and kept for the application's life. Changes to it are
/// never written back. A type that content can define is registered with `ENGINE_TYPE` (reflection/describe.h).
class Asset : public Object {
public:
    std::string Path() const override { return address.empty() ? assetName : address; }
    /// Its key in its file, or the stem of an imported file.
    const std::string& Name() const { return assetName; }
    void SetName(std::string name) { assetName = std::move(name); }

    /// Once, when its fields and those of everything loaded with it have been read.
    virtual void OnLoaded() {}
    /// Reads now what it would otherwise read when first used, so that a fault in its file shows at once: the content
    /// check calls it. Throws an `Error` that names the file.
    virtual void ReadDeferred() const {}

private:
    friend class AssetLibrary;

    std::string assetName;
    std::string address;
};

/// A .txt, .xml or .json file; or, in place, `{TextAsset: {text: ...}}`.
class TextAsset : public Asset {
public:
    static void Describe(TypeBuilder<TextAsset>& type);

    std::string text;
};

}  // namespace engine
