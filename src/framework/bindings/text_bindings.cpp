/*
 * Puts values on text labels for scenes, and registers by name the fields and methods that content
 * can use. A value is first turned into text, then reaches the label along one of two paths: the
 * replacing components fill it into a remembered template, the setting ones overwrite the whole
 * text. Both paths get their label from BaseTextData::Label, which looks it up on first use and
 * fails when there is none. TextField is separate: a small handle around a label that may be
 * absent.
 */
#include "framework/bindings/text_bindings.h"

#include "engine/base/text.h"
#include "engine/canvas/label.h"
#include "engine/platform/date_time.h"
#include "engine/reflection/describe.h"
#include "framework/bindings/text_field.h"

using engine::Overload;

// Accepts two forms of content. A map is read field by field into the existing `field`; any other
// node is read as a direct reference to a label, which then replaces the whole `field`.
void ReadContent(const engine::Node& node, engine::Loader& loader, TextField& field) {
    if (node.IsMap()) return engine::StructureType<TextField>().ReadFields(node, loader, &field);
    engine::Ref<engine::TextGraphic> label;
    engine::Read(node, loader, label);
    field = label;
}

void TextField::Describe(engine::TypeBuilder<TextField>& type) {
    type.Field("_textAsset", &TextField::_textAsset);
}

TextField TextField::GetTextFieldComponent(engine::Ref<engine::SceneObject> object) {
    return object ? TextField(object->GetComponent<engine::TextGraphic>()) : TextField();
}

std::string TextField::Text() const {
    return _textAsset ? _textAsset->Text() : std::string();
}

// Const because the handle itself stays the same; it is the label behind it that changes.
void TextField::SetText(std::string text) const {
    if (_textAsset) _textAsset->SetText(std::move(text));
}

float TextField::FontSize() const {
    return _textAsset ? _textAsset->FontSize() : 0;
}

void TextField::SetFontSize(float size) const {
    if (_textAsset) _textAsset->SetFontSize(size);
}

engine::Color TextField::Color() const {
    // Assert passes its condition on, so one expression both reports the absent label and picks
    // the fallback colour. The comparison with nullptr goes through the operator that tests
    // `_textAsset`.
    return engine::Assert(*this != nullptr, "A text field has no label") ? _textAsset->GetColor() : engine::kClear;
}

void TextField::SetColor(engine::Color color) const {
    if (engine::Assert(*this != nullptr, "A text field has no label")) _textAsset->SetColor(color);
}

engine::Ref<engine::SceneObject> TextField::GameObject() const {
    return _textAsset ? &_textAsset->Owner() : nullptr;
}

// Follows the identity of the label, not its text, so the hash stays put while the text changes.
// An empty field hashes to 0.
int TextField::GetHashCode() const {
    return _textAsset ? static_cast<int>(_textAsset->InstanceId()) : 0;
}

void BaseTextData::Describe(engine::TypeBuilder<BaseTextData>& type) {
    type.Field("Text", &BaseTextData::Text);
}

engine::TextGraphic& BaseTextData::Label() {
    // A label assigned by the scene wins. One found here is stored in the public field, so the
    // lookup is not repeated on later calls.
    if (!Text) Text = GetComponent<engine::TextGraphic>();
    if (!Text) engine::Fail("{} has no label to write", Path());
    return *Text;
}

void ReplaceVeskText::Describe(engine::TypeBuilder<ReplaceVeskText>& type) {
    type.Base<BaseTextData>().Field("ReplacePattern", &ReplaceVeskText::ReplacePattern);
}

const std::string& ReplaceVeskText::OriginalText() {
    // Must run before the first write to the label, because afterwards the pattern may be gone
    // from its text. Later changes made to the label by other code are not picked up.
    if (!_original) _original = Label().Text();
    return *_original;
}

void ReplaceVeskText::Replace(std::string_view replacement) {
    // The argument is complete before SetText runs, so even the first call remembers the untouched
    // text. With the text "Gold: #" and the pattern "#", writing 5 and then 7 gives "Gold: 5" and
    // "Gold: 7"; starting from the current text, the second call would find no "#".
    Label().SetText(engine::ReplaceAll(OriginalText(), ReplacePattern, replacement));
}

void ReplaceVeskTextBool::Describe(engine::TypeBuilder<ReplaceVeskTextBool>& type) {
    type.Base<ReplaceVeskText>()
        .Field("On", &ReplaceVeskTextBool::On)
        .Field("Off", &ReplaceVeskTextBool::Off)
        .Method("ReplaceText", &ReplaceVeskTextBool::ReplaceText);
}

void ReplaceVeskTextString::Describe(engine::TypeBuilder<ReplaceVeskTextString>& type) {
    type.Base<ReplaceVeskText>().Method("ReplaceText", &ReplaceVeskTextString::ReplaceText);
}

template <class Number>
void ReplaceVeskTextNumber<Number>::Describe(engine::TypeBuilder<ReplaceVeskTextNumber>& type) {
    // `template` is needed because the type of `type` depends on Number. Both overloads go under
    // the same name, so a call can pass a plain number or a variable that holds one.
    type.template Base<ReplaceVeskText>()
        .Field("FormatPattern", &ReplaceVeskTextNumber::FormatPattern)
        .Method("ReplaceText", Overload<Number>(&ReplaceVeskTextNumber::ReplaceText))
        .Method("ReplaceText", Overload<const BaseGenericVariable<Number>&>(&ReplaceVeskTextNumber::ReplaceText))
        .Method("ReplaceTextWithFormatPattern", Overload<Number>(&ReplaceVeskTextNumber::ReplaceTextWithFormatPattern))
        .Method("ReplaceTextWithFormatPattern",
                Overload<const BaseGenericVariable<Number>&>(&ReplaceVeskTextNumber::ReplaceTextWithFormatPattern));
}

// The overload for variables unpacks its value and calls this virtual one, so an override here
// covers both.
template <class Number>
void ReplaceVeskTextNumber<Number>::ReplaceText(Number value) {
    Replace(engine::FormatNumber(value));
}

template <class Number>
void ReplaceVeskTextNumber<Number>::ReplaceTextWithFormatPattern(Number value) {
    Replace(engine::FormatNumber(value, FormatPattern.Value()));
}

// Pairs with the `extern template` lines in the header. The member bodies are defined in this
// file, so a further number type needs a line in both places.
template class ReplaceVeskTextNumber<int>;
template class ReplaceVeskTextNumber<float>;

void ReplaceVeskTextTimeSpan::Describe(engine::TypeBuilder<ReplaceVeskTextTimeSpan>& type) {
    type.Base<ReplaceVeskText>()
        .Field("FormatPattern", &ReplaceVeskTextTimeSpan::FormatPattern)
        .Method("ReplaceText", Overload<std::int64_t>(&ReplaceVeskTextTimeSpan::ReplaceText))
        .Method("ReplaceText", Overload<const LongVariable&>(&ReplaceVeskTextTimeSpan::ReplaceText))
        .Method("ReplaceTextWithFormatPattern", &ReplaceVeskTextTimeSpan::ReplaceTextWithFormatPattern);
}

void ReplaceVeskTextTimeSpan::ReplaceText(std::int64_t value) {
    Replace(engine::FormatDuration(value));
}

void ReplaceVeskTextTimeSpan::ReplaceTextWithFormatPattern(std::int64_t value) {
    // The backslash makes the full stop a literal character in the pattern. 25 hours are
    // 900,000,000,000 ticks, so Days() is 1 and the pattern gains the prefix; 23 hours leave it as
    // written.
    const char* days = engine::TimeSpan{value}.Days() >= 1 ? "d\\." : "";
    Replace(engine::FormatDuration(value, days + FormatPattern.Value()));
}

void UpdateVeskTextInt::Describe(engine::TypeBuilder<UpdateVeskTextInt>& type) {
    type.Base<ReplaceVeskTextInt>().Field("IntReference", &UpdateVeskTextInt::IntReference);
}

void UpdateVeskTextFloat::Describe(engine::TypeBuilder<UpdateVeskTextFloat>& type) {
    type.Base<ReplaceVeskTextFloat>().Field("FloatReference", &UpdateVeskTextFloat::FloatReference);
}

void UpdateVeskTextTimeSpan::Describe(engine::TypeBuilder<UpdateVeskTextTimeSpan>& type) {
    type.Base<BaseTextData>()
        .Field("TimeSpan", &UpdateVeskTextTimeSpan::TimeSpan)
        .Field("FormatPattern", &UpdateVeskTextTimeSpan::FormatPattern)
        .Method("SetTextWithFormatPattern", &UpdateVeskTextTimeSpan::SetTextWithFormatPattern);
}

// Adds no prefix for days, unlike ReplaceVeskTextTimeSpan, so the pattern has to ask for them
// itself.
void UpdateVeskTextTimeSpan::SetTextWithFormatPattern(std::int64_t value) {
    Label().SetText(engine::FormatDuration(value, FormatPattern.Value()));
}

void SetVeskText::Describe(engine::TypeBuilder<SetVeskText>& type) {
    type.Base<BaseTextData>().Method("SetText", &SetVeskText::SetText);
}

void SetVeskText::SetText(const std::string& text) {
    Label().SetText(text);
}

void SetVeskTextInt::Describe(engine::TypeBuilder<SetVeskTextInt>& type) {
    type.Base<SetVeskText>()
        .Field("FormatPattern", &SetVeskTextInt::FormatPattern)
        .Method("SetText", Overload<int>(&SetVeskTextInt::SetText))
        .Method("SetTextWithFormatPattern", &SetVeskTextInt::SetTextWithFormatPattern);
}

void SetVeskTextInt::SetTextWithFormatPattern(int value) {
    // The formatted text selects the string overload of SetText, which writes to the label.
    SetText(engine::FormatNumber(value, FormatPattern.Value()));
}

void SetVeskTextTimeSpan::Describe(engine::TypeBuilder<SetVeskTextTimeSpan>& type) {
    type.Base<SetVeskText>()
        .Field("FormatPattern", &SetVeskTextTimeSpan::FormatPattern)
        .Method("SetText", Overload<std::int64_t>(&SetVeskTextTimeSpan::SetText))
        .Method("SetTextWithFormatPattern", &SetVeskTextTimeSpan::SetTextWithFormatPattern);
}

void SetVeskTextTimeSpan::SetTextWithFormatPattern(std::int64_t value) {
    SetText(engine::FormatDuration(value, FormatPattern.Value()));
}

ENGINE_TYPE(ReplaceVeskTextBool);
ENGINE_TYPE(ReplaceVeskTextString);
ENGINE_TYPE(ReplaceVeskTextInt);
ENGINE_TYPE(ReplaceVeskTextFloat);
ENGINE_TYPE(ReplaceVeskTextTimeSpan);
ENGINE_TYPE(UpdateVeskTextInt);
ENGINE_TYPE(UpdateVeskTextFloat);
ENGINE_TYPE(UpdateVeskTextTimeSpan);
ENGINE_TYPE(SetVeskText);
ENGINE_TYPE(SetVeskTextInt);
ENGINE_TYPE(SetVeskTextTimeSpan);
