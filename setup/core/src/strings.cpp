/*
 * Holds the setup's interface strings in a fixed table, one row per string id and one column per
 * language, and looks them up by language row. LoadSetupString turns a row of the language table
 * into a column through the row's language id. A row out of range, a language without a column and
 * an unknown id all give an empty string. The lookup is a linear scan, so the first entry with a
 * given id wins.
 */
#include "setup/strings.h"

#include "setup/languages.h"

namespace setup {
namespace {

// text holds one pointer per column, indexed by the value ColumnOf returns.
struct SetupString {
    UINT id;
    const char16_t* text[4];  // English, French, Japanese, Spanish
};

// Entries containing %s, such as the restart prompt, are format strings for the caller to fill;
// the lookup returns them unchanged.
constexpr SetupString kStrings[] = {
    {IDS_RUNTIME_NAME,
     {u"Microsoft .NET Framework 4.6", u"Microsoft .NET Framework 4.6",
      u"Microsoft .NET Framework 4.6", u"Microsoft .NET Framework 4.6"}},
    {IDS_SETUP_CAPTION,
     {u"TolvaneSetup", u"Installation de Orvex Tolvane", u"Orvexトルベイン セットアップ",
      u"Instalación de Orvex Tolvane"}},
    {IDS_HEADING,
     {u"The following software and applications will be installed:",
      u"Le logiciel et les applications ci-après seront installés:",
      u"以下のソフトウェアおよびアプリケーションがインストールされます。",
      u"Se instalarán el software y las aplicaciones siguientes:"}},
    {IDS_PDFDRIVER_NAME,
     {u"Antenna House PDF Driver 7.5", u"Antenna House PDF Driver 7.5",
      u"Antenna House PDF Driver 7.5", u"Antenna House PDF Driver 7.5"}},
    {IDS_APPLICATION_NAME,
     {u"Orvex Tolvane", u"Orvex Tolvane", u"Orvexトルベイン", u"Orvex Tolvane"}},
    {IDS_RESTART_PROMPT,
     {u"To apply the changes made to %s, system restart is required.\nTo restart immediately, "
      u"click on [Yes]. To delay the restart, click on [No].",
      u"Pour appliquer les modifications apportées à %s, le système doit être redémarré.\nPour "
      u"redémarrer immédiatement, cliquer sur [Oui]. Pour retarder le redémarrage, cliquer sur "
      u"[Non].",
      u"%sに行った変更を有効にするには、システムを再起動する必要があります。\nすぐに再起動する"
      u"場合は[はい]を、後で再起動する場合は[いいえ]をクリックしてください。",
      u"Para que los cambios realizados en %s tengan efecto, es necesario reiniciar el "
      u"sistema.\nPara reiniciar de inmediato, hacer clic en [Sí]. Para retrasar el reinicio, "
      u"hacer clic en [No]."}},
    {IDS_ERROR,
     {u"Error occurred.", u"Erreur s'est produite.", u"エラーが発生しました。", u"Error ocurrió"}},
    {IDS_MANUAL_FILE,
     {u"Orvex Tolvane Manual(English).pdf", u"Orvex Tolvane Manual(French).pdf",
      u"Orvex Tolvane Manual(Japanese).pdf", u"Orvex Tolvane Manual(Spanish).pdf"}},
    {IDS_MAINTENANCE_HEADING,
     {u"Orvex Tolvane is installed on this computer. Choose what to do:",
      u"Orvex Tolvane est installé sur cet ordinateur. Choisissez une action :",
      u"Orvexトルベインはこのコンピューターにインストールされています。操作を選択してください。",
      u"Orvex Tolvane está instalado en este equipo. Elija qué hacer:"}},
    {IDS_REPAIR,
     {u"Repair: install missing or damaged files again",
      u"Réparer : réinstaller les fichiers manquants ou endommagés",
      u"修復: 不足または破損したファイルを再インストールします",
      u"Reparar: volver a instalar los archivos que faltan o están dañados"}},
    {IDS_REMOVE,
     {u"Remove: uninstall Orvex Tolvane from this computer",
      u"Supprimer : désinstaller Orvex Tolvane de cet ordinateur",
      u"削除: このコンピューターからOrvexトルベインをアンインストールします",
      u"Quitar: desinstalar Orvex Tolvane de este equipo"}},
    {IDS_OK, {u"OK", u"OK", u"OK", u"Aceptar"}},
    {IDS_CANCEL, {u"Cancel", u"Annuler", u"キャンセル", u"Cancelar"}},
};

// The column of a row's language in the table, -1 for a language without strings.
int ColumnOf(int row) {
    // Only four language ids have columns. Every other language in the language table maps to -1,
    // so LoadSetupString returns an empty string for it.
    switch (LanguageAt(row).languageId) {
        case 0x0409:
            return 0;
        case 0x040C:
            return 1;
        case 0x0411:
            return 2;
        case 0x0C0A:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

std::u16string LoadSetupString(UINT id, int row) {
    // The range is checked first, so LanguageAt is only given rows from 0 to kLanguageRows - 1.
    const int column = row >= 0 && row < kLanguageRows ? ColumnOf(row) : -1;
    if (column < 0) return {};
    for (const SetupString& entry : kStrings) {
        // The result is a copy of the table text; for example, IDS_CANCEL with a row whose column
        // is 2 gives the Japanese entry.
        if (entry.id == id) return entry.text[column];
    }
    return {};
}

}  // namespace setup
