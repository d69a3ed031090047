/*
 * Turns the outcome of a failed phrase save into the localized sentence shown to the user. The
 * outcome picks the message, and for an unsupported character the helper writes its code point,
 * with a name where it has one, into that message.
 */
#include "PhraseSaveFailure.h"

#include "Language.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// "U+000C (form feed)" for the invisible characters people meet, "U+FFFE" for the rest.
QString characterName(char32_t character)
{
    // Pads to at least four digits: 0x0C gives "C", then "U+000C". A longer code such as 0x1F600
    // keeps its five digits.
    const QString code = u"U+"_s + QString::number(uint(character), 16).toUpper().rightJustified(4, u'0');
    QString name;
    switch (character) {
    case 0x00:
        name = localized(u"null"_s, u"空字符"_s);
        break;
    case 0x08:
        name = localized(u"backspace"_s, u"退格"_s);
        break;
    case 0x0B:
        name = localized(u"vertical tab"_s, u"垂直制表符"_s);
        break;
    case 0x0C:
        name = localized(u"form feed"_s, u"换页符"_s);
        break;
    case 0x1B:
        name = localized(u"escape"_s, u"转义符"_s);
        break;
    default:
        // Surrogates are meant to come in pairs that form one character; a single value in this
        // range is a lone half.
        if (character >= 0xD800 && character <= 0xDFFF)
            name = localized(u"half of a character pair"_s, u"不成对的代理项"_s);
        else if (character == 0xFFFE || character == 0xFFFF)
            name = localized(u"a non-character"_s, u"非字符"_s);
    }
    // Characters without a name above show just their code, with no empty brackets.
    return name.isEmpty() ? code : code + u" ("_s + name + u')';
}

} // namespace

QString phraseSaveFailureText(const ClipboardStore::PhraseSaveResult &result)
{
    using Outcome = ClipboardStore::PhraseSaveResult::Outcome;
    switch (result.outcome) {
    case Outcome::UnsupportedCharacter:
        return localized(
                   u"The phrase contains the character %1, which cannot be saved. Remove it and try again."_s,
                   u"短语包含无法保存的字符 %1，请删除后重试。"_s)
            .arg(characterName(result.character));
    case Outcome::NotWritten:
        return localized(u"The phrases file could not be written."_s, u"无法写入常用短语文件。"_s);
    // Saved is no failure, but shares the general hint below, so the function returns a usable
    // sentence for it as well.
    case Outcome::Saved:
    case Outcome::BlankOrTooLong:
        break;
    }
    return localized(u"Enter phrase content (up to 500,000 characters). The title is optional."_s,
                     u"请输入内容，标题可留空。内容最多可包含 500,000 个字符。"_s);
}

} // namespace gorvina
