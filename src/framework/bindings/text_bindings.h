#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "framework/variables/variables.h"

namespace engine {
class TextGraphic;
}

/// Components that put a value on a label. Format patterns are those of `engine::FormatNumber` and
/// `engine::FormatDuration`; durations are ticks of 100 ns.
class BaseTextData : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BaseTextData>& type);

    engine::Ref<engine::TextGraphic> Text;  ///< Left empty, it is the label on the same object.

protected:
    /// Throws when there is none.
    engine::TextGraphic& Label();
};

/// Puts the value in place of `ReplacePattern` in the label's text.
class ReplaceVeskText : public BaseTextData {
public:
    static void Describe(engine::TypeBuilder<ReplaceVeskText>& type);

    /// What the label said when this was first asked. Every replacement starts from it.
    const std::string& OriginalText();

    std::string ReplacePattern;

protected:
    void Replace(std::string_view replacement);

private:
    std::optional<std::string> _original;
};

class ReplaceVeskTextBool : public ReplaceVeskText {
public:
    static void Describe(engine::TypeBuilder<ReplaceVeskTextBool>& type);

    virtual void ReplaceText(bool state) { Replace(state ? On : Off); }

    std::string On = "ON";
    std::string Off = "OFF";
};

class ReplaceVeskTextString : public ReplaceVeskText {
public:
    static void Describe(engine::TypeBuilder<ReplaceVeskTextString>& type);

    virtual void ReplaceText(const std::string& text) { Replace(text); }
};

template <class Number>
class ReplaceVeskTextNumber : public ReplaceVeskText {
public:
    static void Describe(engine::TypeBuilder<ReplaceVeskTextNumber>& type);

    virtual void ReplaceText(Number value);
    void ReplaceText(const BaseGenericVariable<Number>& value) { ReplaceText(value.Value); }
    virtual void ReplaceTextWithFormatPattern(Number value);
    void ReplaceTextWithFormatPattern(const BaseGenericVariable<Number>& value) {
        ReplaceTextWithFormatPattern(value.Value);
    }

    StringReference FormatPattern;
};

using ReplaceVeskTextInt = ReplaceVeskTextNumber<int>;
using ReplaceVeskTextFloat = ReplaceVeskTextNumber<float>;
extern template class ReplaceVeskTextNumber<int>;
extern template class ReplaceVeskTextNumber<float>;

class ReplaceVeskTextTimeSpan : public ReplaceVeskText {
public:
    static void Describe(engine::TypeBuilder<ReplaceVeskTextTimeSpan>& type);

    virtual void ReplaceText(std::int64_t value);
    void ReplaceText(const LongVariable& value) { ReplaceText(value.Value); }
    /// A day or more gets the days and a full stop in front.
    virtual void ReplaceTextWithFormatPattern(std::int64_t value);

    StringReference FormatPattern;
};

/// The `Update` kinds follow their value in every frame.
class UpdateVeskTextInt : public ReplaceVeskTextInt {
public:
    static void Describe(engine::TypeBuilder<UpdateVeskTextInt>& type);

    void OnFrame() override { ReplaceTextWithFormatPattern(IntReference.Value()); }

    ::IntReference IntReference;
};

class UpdateVeskTextFloat : public ReplaceVeskTextFloat {
public:
    static void Describe(engine::TypeBuilder<UpdateVeskTextFloat>& type);

    void OnFrame() override { ReplaceTextWithFormatPattern(FloatReference.Value()); }

    ::FloatReference FloatReference;
};

/// The rest write the label's whole text.
class UpdateVeskTextTimeSpan : public BaseTextData {
public:
    static void Describe(engine::TypeBuilder<UpdateVeskTextTimeSpan>& type);

    void OnFrame() override { SetTextWithFormatPattern(TimeSpan->Value); }
    virtual void SetTextWithFormatPattern(std::int64_t value);

    engine::Ref<LongVariable> TimeSpan;
    StringReference FormatPattern;
};

class SetVeskText : public BaseTextData {
public:
    static void Describe(engine::TypeBuilder<SetVeskText>& type);

    virtual void SetText(const std::string& text);
};

class SetVeskTextInt : public SetVeskText {
public:
    static void Describe(engine::TypeBuilder<SetVeskTextInt>& type);

    using SetVeskText::SetText;
    virtual void SetText(int value) { SetText(std::to_string(value)); }
    virtual void SetTextWithFormatPattern(int value);

    StringReference FormatPattern;
};

class SetVeskTextTimeSpan : public SetVeskText {
public:
    static void Describe(engine::TypeBuilder<SetVeskTextTimeSpan>& type);

    using SetVeskText::SetText;
    /// Shows the bare count of ticks.
    virtual void SetText(std::int64_t value) { SetText(std::to_string(value)); }
    virtual void SetTextWithFormatPattern(std::int64_t value);

    StringReference FormatPattern;
};
