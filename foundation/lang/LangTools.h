#pragma once
// The dictionaries: file names and files of each language's two parts, the
// embedded copies and their cached "*.xmlres" twins, key normalisation, the
// check that makes every translation unique, the merged active dictionary,
// and the device language code.
//
// A dictionary part is identified by a one-byte number, also the application
// id sent to the web service: 0 the common part (catalogue wording shared
// with the service's other applications), 4 this application's own texts.
//
// Language codes come from files, settings and the network: each one is
// checked (IsValidLangCode) before it becomes part of a file name.

#include "foundation/core/AppException.h"
#include "foundation/lang/records/LangDico2.h"

#include <QHash>
#include <QString>
#include <memory>

using TLangDicoMap = QHash<QString, QString>;

// A language code that cannot be a language (it would leave its folder).
QUINDRA_DECLARE_EXCEPTION(EInvalidLangCode, EappBase)

class TLangTools {
public:
    TLangTools() = delete;

    static constexpr quint8 PartCommon = 0;
    static constexpr quint8 PartApp = 4;
    // The uniqueness mark appended to a translation met twice.
    static constexpr QChar UniqueMark = QChar(0x0002);

    // Two or three letters, then at most two parts of 2 to 8 letters or
    // digits, each after "-" or "_" (en, zh-CN, zh_tw, sr-Latn-RS).
    static bool IsValidLangCode(const QString& code);
    // Raises EInvalidLangCode unless IsValidLangCode.
    static void CheckLangCode(const QString& code);

    // "langcom_" (part 0) or "langapp_" (other parts) + the code in lower
    // case with "-" replaced by "_". Raises EInvalidLangCode.
    static QString GetLangFileID(const QString& code, quint8 part);
    // folder + file id + ".xml" (+ "res" for the copy of the embedded file).
    static QString GetLangFilePath(const QString& folder, const QString& code, quint8 part, bool res);
    // Writes the embedded dictionary of the file id to its resource-copy
    // path; false when the application embeds no such dictionary.
    static bool GetLangFileFromRes(const QString& folder, const QString& code, quint8 part);
    // The embedded file of that name (file id or "lang_choices"), or empty.
    static QByteArray EmbeddedFile(const QString& name);
    // Deletes every file "*.xmlres" of the folder.
    static void CleanLangFileFromRes(const QString& langCachePath);

    // Reads and writes one dictionary file.
    static std::unique_ptr<LangDico2> XmlLoadLang(const QString& fpath);
    static void XmlSaveLang(const LangDico2& langDico, const QString& fpath);
    // The working copy of one part, refreshed from the embedded copy when
    // that one is newer; nothing when neither exists.
    static std::unique_ptr<LangDico2> LoadLangFromXmlFile(const QString& folder, const QString& code,
                                                          quint8 part);
    // Writes the working copy of one part.
    static void SaveLangToXmlFile(const LangDico2& langDico, const QString& folder, const QString& code,
                                  quint8 part);

    // Key normalisation: every CR removed, then trailing spaces unless only
    // spaces would be left.
    static QString trPrepare(const QString& text);
    // Equal once every uniqueness mark is removed (case-sensitive).
    static bool trEqual(const QString& text1, const QString& text2);
    // Empty once uniqueness marks and ideographic spaces are removed and the
    // ends stripped of characters up to U+0020.
    static bool trEmpty(const QString& text);
    // Normalises both parts and makes every translation unique over both.
    static void ChecklangDico(LangDico2* langDicoApp, LangDico2* langDicoCom);
    // The merged dictionary of both parts (application part first).
    static TLangDicoMap PrepareLangDico(LangDico2* langDicoApp, LangDico2* langDicoCom);

    // The language code of a system language identifier (fr-CA gives fr,
    // zh-Hans-CN gives zh-CN, zh-HK gives zh-TW, da gives dk).
    static QString DeviceLangIdFromIdentifier(const QString& identifier);
    // The code of the device's first preferred language; "en" when none.
    static QString DeviceLanguage();
};
