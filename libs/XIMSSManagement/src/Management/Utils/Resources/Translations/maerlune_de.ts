<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>ACLDialog</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Include subfolders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Name or e-mail</source>
        <translation>Name oder E-Mail</translation>
    </message>
    <message>
        <source>Available only to me</source>
        <translation>Nur für mich verfügbar</translation>
    </message>
    <message>
        <source>Available to %1 user</source>
        <translation>Für %1 Benutzer verfügbar</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>Eingabefehler</translation>
    </message>
    <message>
        <source>Current text is empty!</source>
        <translation>Der Text ist leer!</translation>
    </message>
    <message>
        <source>Current peer already exists!</source>
        <translation>Dieser Teilnehmer ist bereits vorhanden!</translation>
    </message>
</context>
<context>
    <name>AboutTab</name>
    <message>
        <source>Maerlune %1</source>
        <translation>Maerlune %1</translation>
    </message>
    <message>
        <source>Based on Qt %1</source>
        <translation>Basiert auf Qt %1</translation>
    </message>
    <message>
        <source>About Company</source>
        <translation>Über das Unternehmen</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Unified Communication Solution</source>
        <translation>Einheitliche Kommunikationslösung</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>© 2019–%1 The Maerlune developers</source>
        <translation>© 2019–%1 Die Maerlune-Entwickler</translation>
    </message>
    <message>
        <source>Update isn&apos;t available</source>
        <translation>Kein Update verfügbar</translation>
    </message>
    <message>
        <source>There are currently no updates available</source>
        <translation>Derzeit sind keine Updates verfügbar</translation>
    </message>
    <message>
        <source>Can`t check available version. Error: %1</source>
        <translation>Die verfügbare Version kann nicht geprüft werden. Fehler: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>AbstractCommand</name>
    <message>
        <source>Failed server operation</source>
        <translation>Serveroperation fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed DB operation</source>
        <translation>Datenbankoperation fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>AccountACLSettingsTab</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Access Control List</source>
        <translation>Zugriffsrechte</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Delegate</source>
        <translation>Stellvertreter</translation>
    </message>
    <message>
        <source>Call Control</source>
        <translation>Anrufsteuerung</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
</context>
<context>
    <name>AccountACLWidget</name>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
</context>
<context>
    <name>AccountListModel</name>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domäne</translation>
    </message>
    <message>
        <source>Server version</source>
        <translation>Serverversion</translation>
    </message>
</context>
<context>
    <name>AccountSettingsTab</name>
    <message>
        <source>Add Account</source>
        <translation>Konto hinzufügen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Remove Account</source>
        <translation>Konto entfernen</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domäne</translation>
    </message>
    <message>
        <source>Bind Device</source>
        <translation>Gerät verknüpfen</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Password recovery E-mail:</source>
        <translation>E-Mail für die Passwortwiederherstellung:</translation>
    </message>
    <message>
        <source>Set E-mail</source>
        <translation>E-Mail festlegen</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>Remove the account %1 from this computer?

You are signed out, and its mail, calendars and contacts kept here are deleted with the changes not yet sent to the server. The account itself stays on the server.</source>
        <translation>Das Konto %1 von diesem Computer entfernen?

Sie werden abgemeldet, und seine hier gespeicherten E-Mails, Kalender und Kontakte werden mit den noch nicht an den Server gesendeten Änderungen gelöscht. Das Konto selbst bleibt auf dem Server.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ActionBar</name>
    <message>
        <source>Go to Message</source>
        <translation>Zur Nachricht</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
</context>
<context>
    <name>ActionBarContextMenu</name>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Loslösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation>Zur Nachricht</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
<context>
    <name>ActiveSessionInfoWidget</name>
    <message>
        <source>Log Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>AddressBookReader</name>
    <message>
        <source>Failed to load contact</source>
        <translation>Kontakt konnte nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>AddressBookRemove</name>
    <message>
        <source>%1: this removal was not carried out; the version of another device is kept (%2).</source>
        <translation>%1: Das Löschen wurde nicht ausgeführt; die Fassung eines anderen Geräts bleibt erhalten (%2).</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
</context>
<context>
    <name>AddressBookSave</name>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation>%1: Diese Änderung wurde nicht gesendet (%2); die Fassung eines anderen Geräts bleibt erhalten (%3).</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
    <message>
        <source>%1: this change was not sent; the contact was removed on another device.</source>
        <translation>%1: Diese Änderung wurde nicht gesendet; der Kontakt wurde auf einem anderen Gerät entfernt.</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Auf einem anderen Gerät entfernt</translation>
    </message>
</context>
<context>
    <name>AgentConnectionDbProvider</name>
    <message>
        <source>No keyring is running (%1). Account passwords and sessions are not saved on this computer: you will be asked for your password at the next sign-in.</source>
        <translation>Es läuft kein Schlüsselbund (%1). Passwörter und Sitzungen der Konten werden auf diesem Computer nicht gespeichert: Bei der nächsten Anmeldung werden Sie nach Ihrem Passwort gefragt.</translation>
    </message>
</context>
<context>
    <name>AgentManager</name>
    <message>
        <source>Such user already exists.</source>
        <translation>Dieser Benutzer ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>Failed to save account to database</source>
        <translation>Das Konto konnte nicht in der Datenbank gespeichert werden</translation>
    </message>
    <message>
        <source>Failed DB operation for account</source>
        <translation>Datenbankoperation für das Konto fehlgeschlagen</translation>
    </message>
    <message>
        <source>Passwords are not saved</source>
        <translation>Passwörter werden nicht gespeichert</translation>
    </message>
</context>
<context>
    <name>AnsweringMachineWidget</name>
    <message>
        <source>Auto-reply</source>
        <translation>Automatische Antwort</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Answering machine contact list</source>
        <translation>Kontaktliste der Abwesenheitsnotiz</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Start date time greater then end date time! Current settings of &apos;Answering machine&apos; is not save!</source>
        <translation>Der Beginn liegt nach dem Ende! Die Einstellungen der Abwesenheitsnotiz wurden nicht gespeichert!</translation>
    </message>
    <message>
        <source>No connection to the server!</source>
        <translation>Keine Verbindung zum Server!</translation>
    </message>
    <message>
        <source>Answering Machine</source>
        <translation>Abwesenheitsnotiz</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Hold %1 to Quit</source>
        <translation>Halten Sie %1 gedrückt, um zu beenden</translation>
    </message>
</context>
<context>
    <name>ArchivingRuleWidget</name>
    <message>
        <source>days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>Unterordner</translation>
    </message>
</context>
<context>
    <name>AttachCardWidget</name>
    <message>
        <source>Select Contacts</source>
        <translation>Kontakte auswählen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anhängen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Selected: %1</source>
        <translation>Ausgewählt: %1</translation>
    </message>
</context>
<context>
    <name>AttachStorageWidget</name>
    <message>
        <source>Maerlune</source>
        <translation>Maerlune</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Dateien anhängen</translation>
    </message>
    <message>
        <source>Selected: 0</source>
        <translation>Ausgewählt: 0</translation>
    </message>
    <message>
        <source>Attach as link</source>
        <translation>Als Link anhängen</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anhängen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Selected: %1 (%2)</source>
        <translation>Ausgewählt: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>AttachmentDelegate</name>
    <message>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>File doesn&apos;t exist</source>
        <translation>Die Datei existiert nicht</translation>
    </message>
    <message>
        <source>File is no longer available</source>
        <translation>Die Datei ist nicht mehr verfügbar</translation>
    </message>
    <message>
        <source>Storage file is no longer available</source>
        <translation>Die Datei der Dateiablage ist nicht mehr verfügbar</translation>
    </message>
    <message>
        <source>File is too big</source>
        <translation>Die Datei ist zu groß</translation>
    </message>
    <message>
        <source>An error has occured, try again later</source>
        <translation>Ein Fehler ist aufgetreten, versuchen Sie es später erneut</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>AttachmentList</name>
    <message>
        <source>Voice message</source>
        <translation>Sprachnachricht</translation>
    </message>
</context>
<context>
    <name>AttachmentsContainerWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message numerus="yes">
        <source>%n more attachment(s) of this message are not shown.</source>
        <translation>
            <numerusform>%n weiterer Anhang dieser Nachricht wird nicht angezeigt.</numerusform>
            <numerusform>%n weitere Anhänge dieser Nachricht werden nicht angezeigt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Unnamed attachment</source>
        <translation>Unbenannter Anhang</translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation>Dateisystemfehler</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Der Ordner %1 kann nicht erstellt werden</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more.</source>
        <translation>
            <numerusform>... und %n weiterer.</numerusform>
            <numerusform>... und %n weitere.</numerusform>
        </translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Downloadfehler</translation>
    </message>
    <message numerus="yes">
        <source>%n attachment(s) could not be downloaded:</source>
        <translation>
            <numerusform>%n Anhang konnte nicht heruntergeladen werden:</numerusform>
            <numerusform>%n Anhänge konnten nicht heruntergeladen werden:</numerusform>
        </translation>
    </message>
    <message>
        <source>Open attachment</source>
        <translation>Anhang öffnen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos;.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Download as...</source>
        <translation>Herunterladen als...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation>Kein Downloadordner festgelegt. Legen Sie ihn in den Einstellungen fest.</translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation>Datei herunterladen als...</translation>
    </message>
    <message>
        <source>Select Download Folder</source>
        <translation>Downloadordner wählen</translation>
    </message>
    <message>
        <source>The file storage is not available.</source>
        <translation>Die Dateiablage ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Failed to upload the file</source>
        <translation>Die Datei konnte nicht hochgeladen werden</translation>
    </message>
    <message>
        <source>Failed to upload the file &quot;%1&quot;</source>
        <translation>Die Datei „%1“ konnte nicht hochgeladen werden</translation>
    </message>
    <message>
        <source>Zero-byte file can not be attached</source>
        <translation>Eine leere Datei kann nicht angehängt werden</translation>
    </message>
    <message>
        <source>Zero-byte file &quot;%1&quot; can not be attached </source>
        <translation>Die leere Datei „%1“ kann nicht angehängt werden </translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>AttendeeButtonBase</name>
    <message>
        <source>(Not necessary)</source>
        <translation>(Optional)</translation>
    </message>
</context>
<context>
    <name>AttendesScheduleWidget</name>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Search interval</source>
        <translation>Suchzeitraum</translation>
    </message>
    <message>
        <source>dd/MM/yyyy</source>
        <translation>dd.MM.yyyy</translation>
    </message>
</context>
<context>
    <name>AudioConferenceProviderFactory</name>
    <message>
        <source>Audio Conference</source>
        <translation>Audiokonferenz</translation>
    </message>
</context>
<context>
    <name>AudioRecorder</name>
    <message>
        <source>Get default input device failed!</source>
        <translation>Das Standard-Eingabegerät konnte nicht ermittelt werden!</translation>
    </message>
    <message>
        <source>Audio containers is empty</source>
        <translation>Keine Audioformate verfügbar</translation>
    </message>
    <message>
        <source>Don`t support default audio container %1</source>
        <translation>Das Standard-Audioformat %1 wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Set default audio device failed</source>
        <translation>Das Standard-Audiogerät konnte nicht festgelegt werden</translation>
    </message>
    <message>
        <source>Audio record allready started</source>
        <translation>Die Audioaufnahme läuft bereits</translation>
    </message>
    <message>
        <source>Audio file type don`t defined</source>
        <translation>Der Audiodateityp ist nicht festgelegt</translation>
    </message>
    <message>
        <source>Can`t create audio file %1</source>
        <translation>Die Audiodatei %1 kann nicht erstellt werden</translation>
    </message>
</context>
<context>
    <name>AuthFormLogin</name>
    <message>
        <source>Log In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Recover Password</source>
        <translation>Passwort wiederherstellen</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Port is not valid! Port must be greater than zero and less or equal to &apos;%1&apos;.</source>
        <translation>Ungültiger Port! Der Port muss größer als null und höchstens „%1“ sein.</translation>
    </message>
    <message>
        <source>User &apos;%1&apos; already exists.</source>
        <translation>Der Benutzer „%1“ ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>Password Recovery</source>
        <translation>Passwortwiederherstellung</translation>
    </message>
    <message>
        <source>Unable connect to server, connection timed out.</source>
        <translation>Keine Verbindung zum Server möglich, Zeitüberschreitung.</translation>
    </message>
    <message>
        <source>Incorrect username or password.</source>
        <translation>Falscher Benutzername oder falsches Passwort.</translation>
    </message>
</context>
<context>
    <name>AuthFormRecoverPassword</name>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Authorization</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password recovery success!</source>
        <translation>Passwortwiederherstellung erfolgreich!</translation>
    </message>
    <message>
        <source>Instructions on how to recover your password has been sent to your backup E-mail.</source>
        <translation>Eine Anleitung zur Wiederherstellung Ihres Passworts wurde an Ihre Ersatz-E-Mail-Adresse gesendet.</translation>
    </message>
    <message>
        <source>No account was found on the server</source>
        <translation>Auf dem Server wurde kein Konto gefunden</translation>
    </message>
    <message>
        <source>Confirm user name is correct or contact your local administrator.</source>
        <translation>Prüfen Sie den Benutzernamen oder wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>Backup E-mail has not been set</source>
        <translation>Keine Ersatz-E-Mail-Adresse festgelegt</translation>
    </message>
    <message>
        <source>To restore access to your account, please contact the your local administrator.</source>
        <translation>Um wieder Zugriff auf Ihr Konto zu erhalten, wenden Sie sich bitte an Ihren Administrator.</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <source>Network operation has failed. Try again later.</source>
        <translation>Der Netzwerkvorgang ist fehlgeschlagen. Versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>AuthFormX2AuthConfirm</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Bestätigungscode</translation>
    </message>
    <message>
        <source>The verification code is not correct. Please check it and try again.</source>
        <translation>Der Bestätigungscode ist falsch. Bitte prüfen Sie ihn und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The verification code is not correct and no attempts are left. Cancel and sign in again.</source>
        <translation>Der Bestätigungscode ist falsch und es sind keine Versuche mehr übrig. Brechen Sie ab und melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Number of attempts: %1</source>
        <translation>Anzahl der Versuche: %1</translation>
    </message>
</context>
<context>
    <name>AuthFormX2AuthStart</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Enter verification code from your device.</source>
        <translation>Geben Sie den Bestätigungscode von Ihrem Gerät ein.</translation>
    </message>
    <message>
        <source>Verification code has been sent by &lt;b&gt;%1&lt;/b&gt;. Please enter it below.</source>
        <translation>Der Bestätigungscode wurde per &lt;b&gt;%1&lt;/b&gt; gesendet. Bitte geben Sie ihn unten ein.</translation>
    </message>
    <message>
        <source>Wait for a call to &lt;b&gt;%1&lt;/b&gt;. The authorization code will be dictated to you. Please enter it below.</source>
        <translation>Warten Sie auf einen Anruf unter &lt;b&gt;%1&lt;/b&gt;. Der Code wird Ihnen angesagt. Bitte geben Sie ihn unten ein.</translation>
    </message>
    <message>
        <source>Verification code has been sent to &lt;b&gt;%1&lt;/b&gt;. Please enter it below.</source>
        <translation>Der Bestätigungscode wurde an &lt;b&gt;%1&lt;/b&gt; gesendet. Bitte geben Sie ihn unten ein.</translation>
    </message>
</context>
<context>
    <name>AuthorizationForm</name>
    <message>
        <source>Maerlune</source>
        <translation>Maerlune</translation>
    </message>
    <message>
        <source>Maerlune %1</source>
        <translation>Maerlune %1</translation>
    </message>
    <message>
        <source>Two-factor Authentication</source>
        <translation>Zwei-Faktor-Authentifizierung</translation>
    </message>
    <message>
        <source>Select additional authentication method</source>
        <translation>Zusätzliche Anmeldemethode wählen</translation>
    </message>
</context>
<context>
    <name>AutoarchiveTab</name>
    <message>
        <source>There are no rules for transferring to local folders for this account</source>
        <translation>Für dieses Konto gibt es keine Regeln zum Verschieben in lokale Ordner</translation>
    </message>
    <message>
        <source>Configure rules for automatic transfer of messages to folders for local storage. This will help you save server space allocated to your account.</source>
        <translation>Legen Sie Regeln fest, nach denen Nachrichten automatisch in lokale Ordner verschoben werden. So sparen Sie Speicherplatz, der Ihrem Konto auf dem Server zugeteilt ist.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Automatic mail archiving</source>
        <translation>Automatische E-Mail-Archivierung</translation>
    </message>
    <message>
        <source>Transferring emails from your account to your computer to free up your mailbox.</source>
        <translation>E-Mails werden aus Ihrem Konto auf Ihren Computer verschoben, um Ihr Postfach zu entlasten.</translation>
    </message>
    <message>
        <source>Emails from</source>
        <translation>E-Mails aus</translation>
    </message>
    <message>
        <source>Older</source>
        <translation>Älter als</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>Verschieben nach</translation>
    </message>
    <message>
        <source>Autoarchive</source>
        <translation>Automatische Archivierung</translation>
    </message>
</context>
<context>
    <name>AvailableTimeSlotMenu</name>
    <message>
        <source>Unable to fetch schedule information: Work days are not set!</source>
        <translation>Der Zeitplan kann nicht abgerufen werden: Es sind keine Arbeitstage festgelegt!</translation>
    </message>
    <message>
        <source>No free slots until %1</source>
        <translation>Keine freien Zeiten bis %1</translation>
    </message>
    <message>
        <source>Loading Schedule...</source>
        <translation>Zeitplan wird geladen...</translation>
    </message>
    <message>
        <source>Load More</source>
        <translation>Mehr laden</translation>
    </message>
</context>
<context>
    <name>AvatarViewerWindow</name>
    <message>
        <source>Save image</source>
        <translation>Bild speichern</translation>
    </message>
</context>
<context>
    <name>BaseContactsPeerModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
</context>
<context>
    <name>BaseEmailNotifyBlock</name>
    <message>
        <source>&lt;icon&gt;</source>
        <translation>&lt;icon&gt;</translation>
    </message>
</context>
<context>
    <name>BindMobileDeviceDialog</name>
    <message>
        <source>Bind mobile device</source>
        <translation>Mobilgerät verknüpfen</translation>
    </message>
    <message>
        <source>Point your device camera at the QR code</source>
        <translation>Richten Sie die Kamera Ihres Geräts auf den QR-Code</translation>
    </message>
    <message>
        <source>QR code generation...</source>
        <translation>QR-Code wird erzeugt...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>CLI</name>
    <message>
        <source>Locale</source>
        <translation>Sprache</translation>
    </message>
</context>
<context>
    <name>CalendarColorPickerWidget</name>
    <message>
        <source>Calendar Color Picker</source>
        <translation>Kalenderfarbe</translation>
    </message>
    <message>
        <source>Select calendar color</source>
        <translation>Kalenderfarbe wählen</translation>
    </message>
</context>
<context>
    <name>CalendarCounterNotifyBlock</name>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>%1 has proposed a new time %2</source>
        <translation>%1 hat eine neue Zeit vorgeschlagen: %2</translation>
    </message>
    <message>
        <source>You declined a new time proposal</source>
        <translation>Sie haben einen neuen Zeitvorschlag abgelehnt</translation>
    </message>
</context>
<context>
    <name>CalendarEventMenu</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Convert to E-mail...</source>
        <translation>In E-Mail umwandeln...</translation>
    </message>
    <message>
        <source>Convert to Task...</source>
        <translation>In Aufgabe umwandeln...</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>CalendarEventNotifyBlock</name>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Scheduling request</source>
        <translation>Terminanfrage</translation>
    </message>
    <message>
        <source>Reply to your scheduling request</source>
        <translation>Antwort auf Ihre Terminanfrage</translation>
    </message>
    <message>
        <source>Event Cancelled</source>
        <translation>Termin abgesagt</translation>
    </message>
    <message>
        <source>Main calendar &apos;%1&apos; doesn&apos;t exist. Set it in the settings.</source>
        <translation>Der Hauptkalender „%1“ existiert nicht. Legen Sie ihn in den Einstellungen fest.</translation>
    </message>
    <message>
        <source>Participation in Event &lt;i&gt;%1&lt;/i&gt; has been confirmed.</source>
        <translation>Die Teilnahme am Termin &lt;i&gt;%1&lt;/i&gt; wurde bestätigt.</translation>
    </message>
    <message>
        <source>Calendar event &lt;i&gt;%1&lt;/i&gt; added as tentative.</source>
        <translation>Der Termin &lt;i&gt;%1&lt;/i&gt; wurde als vorläufig eingetragen.</translation>
    </message>
    <message>
        <source>Participation in event &lt;i&gt;%1&lt;/i&gt; has been declined.</source>
        <translation>Die Teilnahme am Termin &lt;i&gt;%1&lt;/i&gt; wurde abgelehnt.</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
</context>
<context>
    <name>CalendarFolderActions</name>
    <message>
        <source>Open ICS</source>
        <translation>ICS öffnen</translation>
    </message>
    <message>
        <source>ICS File (*.ics)</source>
        <translation>ICS-Datei (*.ics)</translation>
    </message>
    <message>
        <source>New Event...</source>
        <translation>Neuer Termin...</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Import Event...</source>
        <translation>Termin importieren...</translation>
    </message>
    <message>
        <source>Rename Calendar...</source>
        <translation>Kalender umbenennen...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>Update Color...</source>
        <translation>Farbe ändern...</translation>
    </message>
    <message>
        <source>Share...</source>
        <translation>Freigeben...</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Abo beenden</translation>
    </message>
    <message>
        <source>New Calendar...</source>
        <translation>Neuer Kalender...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation>Ctrl+Shift+N</translation>
    </message>
    <message>
        <source>Delete Calendar...</source>
        <translation>Kalender löschen...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Delete</source>
        <translation>Ctrl+Shift+Delete</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Backspace</source>
        <translation>Ctrl+Shift+Backspace</translation>
    </message>
    <message>
        <source>It is not possible to rename Calendar while offline.</source>
        <translation>Ohne Verbindung kann der Kalender nicht umbenannt werden.</translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation>Abo ändern...</translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation>Abo des Benutzers beenden</translation>
    </message>
    <message>
        <source>Please select Calendar.</source>
        <translation>Bitte wählen Sie einen Kalender.</translation>
    </message>
    <message>
        <source>Creating new calendar</source>
        <translation>Neuer Kalender</translation>
    </message>
    <message>
        <source>Renaming %1 calendar</source>
        <translation>Kalender %1 umbenennen</translation>
    </message>
    <message>
        <source>(The deleted calendar is the main one, the main calendar will be replaced with the default one.)</source>
        <translation>(Der gelöschte Kalender ist der Hauptkalender; er wird durch den Standardkalender ersetzt.)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete “%1” folder? It will also delete all nested Calendar folders and all Events in them. This action is permanent!</source>
        <translation>Möchten Sie den Ordner „%1“ wirklich löschen? Dabei werden auch alle untergeordneten Kalenderordner und alle Termine darin gelöscht. Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Removing Calendar folder</source>
        <translation>Kalenderordner löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reading the calendar file...</source>
        <translation>Kalenderdatei wird gelesen...</translation>
    </message>
</context>
<context>
    <name>CalendarItemModel</name>
    <message>
        <source>Server Calendars</source>
        <translation>Serverkalender</translation>
    </message>
</context>
<context>
    <name>CalendarListView</name>
    <message>
        <source>No events</source>
        <translation>Keine Termine</translation>
    </message>
    <message>
        <source>Show Earlier Events</source>
        <translation>Frühere Termine anzeigen</translation>
    </message>
    <message>
        <source>Show Upcoming Events</source>
        <translation>Kommende Termine anzeigen</translation>
    </message>
</context>
<context>
    <name>CalendarNotificationHint</name>
    <message>
        <source>You have added the event to the hidden calendar </source>
        <translation>Sie haben den Termin einem ausgeblendeten Kalender hinzugefügt: </translation>
    </message>
    <message>
        <source>Switch on this Calendar</source>
        <translation>Diesen Kalender einblenden</translation>
    </message>
</context>
<context>
    <name>CalendarPrintPageComposer</name>
    <message>
        <source>Page %1/%2</source>
        <translation>Seite %1/%2</translation>
    </message>
    <message>
        <source> not found!</source>
        <translation> nicht gefunden!</translation>
    </message>
</context>
<context>
    <name>CalendarSearchWidget</name>
    <message>
        <source>Search Events</source>
        <translation>Termine suchen</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Teilnehmer</translation>
    </message>
</context>
<context>
    <name>CalendarSettingsTab</name>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
</context>
<context>
    <name>CalendarViewPrinterDialog</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Failed to prepare print preview due to %1</source>
        <translation>Die Druckvorschau konnte nicht erstellt werden: %1</translation>
    </message>
</context>
<context>
    <name>CalendarWidget</name>
    <message>
        <source>Search Events</source>
        <translation>Termine suchen</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Termin erstellen</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Create calendar</source>
        <translation>Kalender erstellen</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abonnieren</translation>
    </message>
    <message>
        <source>Subscribe to calendar</source>
        <translation>Kalender abonnieren</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>To create an Event you need to select Calendar first.</source>
        <translation>Um einen Termin zu erstellen, wählen Sie zuerst einen Kalender.</translation>
    </message>
    <message>
        <source>Insufficient rights to create a calendar event!</source>
        <translation>Keine ausreichenden Rechte zum Erstellen eines Termins!</translation>
    </message>
    <message>
        <source>Calendar print</source>
        <translation>Kalender drucken</translation>
    </message>
    <message>
        <source>Nothing to print</source>
        <translation>Nichts zu drucken</translation>
    </message>
    <message>
        <source>Hide or show the calendars</source>
        <translation>Kalender ein- oder ausblenden</translation>
    </message>
</context>
<context>
    <name>CalendarsManager</name>
    <message>
        <source>Failed to create default calendar</source>
        <translation>Der Standardkalender konnte nicht erstellt werden</translation>
    </message>
</context>
<context>
    <name>CallHistoryModel</name>
    <message>
        <source>Incoming</source>
        <translation>Eingehend</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Ausgehend</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Verpasst</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Call type</source>
        <translation>Anrufart</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source> min</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> Sek.</translation>
    </message>
</context>
<context>
    <name>CallManager</name>
    <message>
        <source>Failed to load the Calls module</source>
        <translation>Das Anrufmodul konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Failed to get local IP address</source>
        <translation>Die lokale IP-Adresse konnte nicht ermittelt werden</translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Failed to read call history</source>
        <translation>Der Anrufverlauf konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed db operation in calls</source>
        <translation>Datenbankoperation der Anrufe fehlgeschlagen</translation>
    </message>
    <message>
        <source>call operation</source>
        <translation>Anrufvorgang</translation>
    </message>
    <message>
        <source>call start</source>
        <translation>Anruf starten</translation>
    </message>
    <message>
        <source>call accept</source>
        <translation>Anruf annehmen</translation>
    </message>
    <message>
        <source>call reject</source>
        <translation>Anruf ablehnen</translation>
    </message>
    <message>
        <source>call update reject</source>
        <translation>Anrufänderung ablehnen</translation>
    </message>
    <message>
        <source>call update accept</source>
        <translation>Anrufänderung annehmen</translation>
    </message>
    <message>
        <source>call update</source>
        <translation>Anruf ändern</translation>
    </message>
    <message>
        <source>call kill</source>
        <translation>Anruf beenden</translation>
    </message>
</context>
<context>
    <name>CallProcessForm</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>On Hold</source>
        <translation>Gehalten</translation>
    </message>
    <message>
        <source>Caller is holding</source>
        <translation>Der Gesprächspartner hat Sie gehalten</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation>Auflegen</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Screen demo</source>
        <translation>Bildschirm teilen</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Call...</source>
        <translation>Anruf …</translation>
    </message>
    <message>
        <source>Call finished. Call duration was %1</source>
        <translation>Anruf beendet. Dauer des Anrufs: %1</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Besetzt</translation>
    </message>
</context>
<context>
    <name>CallSession</name>
    <message>
        <source>Invalid codecs</source>
        <translation>Ungültige Codecs</translation>
    </message>
    <message>
        <source>Unable to negotiate common codecs</source>
        <translation>Es konnten keine gemeinsamen Codecs vereinbart werden</translation>
    </message>
    <message>
        <source>The other side&apos;s address cannot take media: nothing is sent</source>
        <translation>Die Adresse der Gegenseite kann keine Medien empfangen: Es wird nichts gesendet</translation>
    </message>
    <message>
        <source>The other side&apos;s media do not reach us: sending stopped</source>
        <translation>Ton und Bild der Gegenseite kommen nicht an: Senden angehalten</translation>
    </message>
    <message>
        <source>The call ended: nothing arrived from the other side for %1 seconds</source>
        <translation>Der Anruf wurde beendet: Von der Gegenseite kam %1 Sekunden lang nichts an</translation>
    </message>
    <message>
        <source>Your screen cannot be shared: the call sends no picture</source>
        <translation>Ihr Bildschirm kann nicht freigegeben werden: der Anruf sendet kein Bild</translation>
    </message>
    <message>
        <source>Your camera cannot be opened: the call sends no picture</source>
        <translation>Ihre Kamera kann nicht geöffnet werden: der Anruf sendet kein Bild</translation>
    </message>
</context>
<context>
    <name>CallSessionStorage</name>
    <message>
        <source>The call ended: the connection to the server was lost</source>
        <translation>Der Anruf wurde beendet: Die Verbindung zum Server ist abgebrochen</translation>
    </message>
</context>
<context>
    <name>CallsWidget</name>
    <message>
        <source>Calls</source>
        <translation>Anrufe</translation>
    </message>
    <message>
        <source>Call confirmation</source>
        <translation>Anruf bestätigen</translation>
    </message>
    <message>
        <source>%1
Call this number?</source>
        <translation>%1
Diese Nummer anrufen?</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>There is no connection to the server</source>
        <translation>Es besteht keine Verbindung zum Server</translation>
    </message>
    <message>
        <source>Restore the connection or try again later</source>
        <translation>Stellen Sie die Verbindung wieder her oder versuchen Sie es später erneut</translation>
    </message>
</context>
<context>
    <name>CanceledEventNotifyBlock</name>
    <message>
        <source>Cancellation of meeting</source>
        <translation>Absage der Besprechung</translation>
    </message>
    <message>
        <source>Remove event from calendar</source>
        <translation>Termin aus dem Kalender entfernen</translation>
    </message>
</context>
<context>
    <name>Card</name>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
</context>
<context>
    <name>CardEditForm</name>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Card editor</source>
        <translation>Kontakt bearbeiten</translation>
    </message>
    <message>
        <source>&lt;User Avatar&gt;</source>
        <translation>&lt;User Avatar&gt;</translation>
    </message>
    <message>
        <source>Upload photo</source>
        <translation>Foto hochladen</translation>
    </message>
    <message>
        <source>Remove photo</source>
        <translation>Foto entfernen</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Middle Name</source>
        <translation>Zweiter Vorname</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Namenszusatz</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>TT/MM/JJJJ</translation>
    </message>
    <message>
        <source>Entered date is not valid.</source>
        <translation>Das eingegebene Datum ist ungültig.</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Add Phone Number</source>
        <translation>Telefonnummer hinzufügen</translation>
    </message>
    <message>
        <source>Add Email Address</source>
        <translation>E-Mail-Adresse hinzufügen</translation>
    </message>
    <message>
        <source>Add Address</source>
        <translation>Adresse hinzufügen</translation>
    </message>
    <message>
        <source>Web Site</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation>Privatadresse</translation>
    </message>
    <message>
        <source>Profession</source>
        <translation>Beruf</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>P.O. Box</source>
        <translation>Postfach</translation>
    </message>
    <message>
        <source>Suite</source>
        <translation>Zusatz</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Straße</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Bundesland</translation>
    </message>
    <message>
        <source>Postal Code</source>
        <translation>Postleitzahl</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
</context>
<context>
    <name>CardEditorDialog</name>
    <message>
        <source>Edit Contact</source>
        <translation>Kontakt bearbeiten</translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation>Profil bearbeiten</translation>
    </message>
    <message>
        <source>Profile not saved</source>
        <translation>Profil nicht gespeichert</translation>
    </message>
    <message>
        <source>This account keeps no contacts, so its own card cannot be saved. Your changes were not kept.</source>
        <translation>Dieses Konto führt keine Kontakte, daher kann die eigene Karte nicht gespeichert werden. Ihre Änderungen wurden verworfen.</translation>
    </message>
    <message>
        <source>Maerlune is not connected to the server, so your own card cannot be saved now. Your changes were not kept.</source>
        <translation>Maerlune ist nicht mit dem Server verbunden, daher kann Ihre Karte jetzt nicht gespeichert werden. Ihre Änderungen wurden verworfen.</translation>
    </message>
</context>
<context>
    <name>CardGroupEditorDialog</name>
    <message>
        <source>Edit Group</source>
        <translation>Gruppe bearbeiten</translation>
    </message>
</context>
<context>
    <name>CardViewForm</name>
    <message>
        <source>Remove Friend</source>
        <translation>Freund entfernen</translation>
    </message>
    <message>
        <source>Remove Contact</source>
        <translation>Kontakt entfernen</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Profession</source>
        <translation>Beruf</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>Add as Friend</source>
        <translation>Als Freund hinzufügen</translation>
    </message>
    <message>
        <source>Add as Contact</source>
        <translation>Als Kontakt hinzufügen</translation>
    </message>
    <message>
        <source>User display name is not set.</source>
        <translation>Der Anzeigename des Benutzers ist nicht festgelegt.</translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation>Privatadresse</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
</context>
<context>
    <name>CertificateDownloadDialog</name>
    <message>
        <source>Certificate downloading</source>
        <translation>Zertifikat herunterladen</translation>
    </message>
    <message>
        <source>Downloading Certificate...</source>
        <translation>Zertifikat wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Certificates have been downloaded.</source>
        <translation>Die Zertifikate wurden heruntergeladen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>CertificateDownloader</name>
    <message>
        <source>the server answered %1 %2</source>
        <translation>der Server antwortete %1 %2</translation>
    </message>
    <message>
        <source>the transfer timed out</source>
        <translation>Zeitüberschreitung bei der Übertragung</translation>
    </message>
    <message>
        <source>the server could not be reached</source>
        <translation>der Server war nicht erreichbar</translation>
    </message>
    <message>
        <source>the server&apos;s certificate was not accepted</source>
        <translation>das Zertifikat des Servers wurde nicht akzeptiert</translation>
    </message>
    <message>
        <source>network error %1</source>
        <translation>Netzwerkfehler %1</translation>
    </message>
    <message>
        <source>The download of the certificate could not start</source>
        <translation>Der Download des Zertifikats konnte nicht beginnen</translation>
    </message>
    <message>
        <source>S/MIME unlock failed!</source>
        <translation>S/MIME-Entsperrung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation>Download fehlgeschlagen: %1.</translation>
    </message>
</context>
<context>
    <name>CertificateGenerateDialog</name>
    <message>
        <source>Generate certificate</source>
        <translation>Zertifikat erzeugen</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Passwort wiederholen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Password mismatch</source>
        <translation>Die Passwörter stimmen nicht überein</translation>
    </message>
    <message>
        <source>Password is empty</source>
        <translation>Das Passwort ist leer</translation>
    </message>
</context>
<context>
    <name>CertificateModel</name>
    <message>
        <source>Undefined organisation</source>
        <translation>Unbekannte Organisation</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Inhaber</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Gültig</translation>
    </message>
</context>
<context>
    <name>CertificateSettingsTab</name>
    <message>
        <source>Maerlune</source>
        <translation>Maerlune</translation>
    </message>
    <message>
        <source>Certificate create failed!</source>
        <translation>Das Zertifikat konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Verschlüsselung</translation>
    </message>
</context>
<context>
    <name>CertificateViewForm</name>
    <message>
        <source>Certificate is not selected.</source>
        <translation>Kein Zertifikat ausgewählt.</translation>
    </message>
    <message>
        <source>If you have certificate installed to this account, you can download it by clicking &lt;i&gt;Download&lt;/i&gt; button.</source>
        <translation>Wenn für dieses Konto ein Zertifikat hinterlegt ist, können Sie es mit der Schaltfläche &lt;i&gt;Herunterladen&lt;/i&gt; laden.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Or you can create a new certificate by clicking &lt;i&gt;%1&lt;/i&gt; %2</source>
        <translation>Oder Sie erstellen ein neues Zertifikat mit &lt;i&gt;%1&lt;/i&gt; %2</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>button</source>
        <translation>Schaltfläche</translation>
    </message>
    <message>
        <source>Issued To</source>
        <translation>Ausgestellt für</translation>
    </message>
    <message>
        <source>Common Name</source>
        <translation>Allgemeiner Name</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Issued By</source>
        <translation>Ausgestellt von</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>State/Province</source>
        <translation>Bundesland/Provinz</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Gültig</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>Bis</translation>
    </message>
</context>
<context>
    <name>ChangePasswordWidget</name>
    <message>
        <source>Password Change</source>
        <translation>Passwortänderung</translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>Aktuelles Passwort</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Reenter Password</source>
        <translation>Passwort wiederholen</translation>
    </message>
    <message>
        <source>Passwords do not match!</source>
        <translation>Die Passwörter stimmen nicht überein!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Change password for account %1</source>
        <translation>Passwort für das Konto %1 ändern</translation>
    </message>
    <message>
        <source>Current password cannot be empty!</source>
        <translation>Das aktuelle Passwort darf nicht leer sein!</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <source>It is not possible to change password while offline.</source>
        <translation>Ohne Verbindung kann das Passwort nicht geändert werden.</translation>
    </message>
    <message>
        <source>Password changed</source>
        <translation>Passwort geändert</translation>
    </message>
    <message>
        <source>Your password has been changed successfully.</source>
        <translation>Ihr Passwort wurde erfolgreich geändert.</translation>
    </message>
</context>
<context>
    <name>ChatContainer</name>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>An error has occured during chat initialization.</source>
        <translation>Beim Starten des Chats ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>typing</source>
        <translation>schreibt</translation>
    </message>
    <message numerus="yes">
        <source>%n participant(s): %1</source>
        <translation>
            <numerusform>%n Teilnehmer: %1</numerusform>
            <numerusform>%n Teilnehmer: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Connecting to chat ...</source>
        <translation>Verbindung zum Chat wird hergestellt ...</translation>
    </message>
    <message>
        <source>Disconnected from a chat.</source>
        <translation>Vom Chat getrennt.</translation>
    </message>
    <message>
        <source>Failed connected to chat.</source>
        <translation>Die Verbindung zum Chat ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>Eingabefehler</translation>
    </message>
    <message>
        <source>Multichat subject can`t be empty</source>
        <translation>Das Thema des Gruppenchats darf nicht leer sein</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Do Not Disturb</source>
        <translation>Nicht stören</translation>
    </message>
    <message>
        <source>On the Phone</source>
        <translation>Am Telefon</translation>
    </message>
    <message>
        <source>Be Right Back</source>
        <translation>Bin gleich zurück</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <source>In a Meeting</source>
        <translation>In einer Besprechung</translation>
    </message>
    <message>
        <source>Out to Lunch</source>
        <translation>Beim Mittagessen</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Abwesend</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
</context>
<context>
    <name>ChatCreateContactPickerForm</name>
    <message>
        <source>Choose participants</source>
        <translation>Teilnehmer wählen</translation>
    </message>
    <message>
        <source>You can skip this step and add participant later</source>
        <translation>Sie können diesen Schritt überspringen und Teilnehmer später hinzufügen</translation>
    </message>
    <message>
        <source>There is no such contact in your address books.

You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation>Dieser Kontakt ist in Ihren Adressbüchern nicht vorhanden.

Sie können einen Chat mit einem Benutzer einer anderen Domain beginnen, wenn die domainübergreifende Kommunikation für beide Domains eingeschaltet ist.</translation>
    </message>
</context>
<context>
    <name>ChatFeedWidget</name>
    <message>
        <source>Drag-n-drop your files to this area</source>
        <translation>Ziehen Sie Ihre Dateien hierher</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Konferenz</translation>
    </message>
    <message>
        <source>Make conference</source>
        <translation>Konferenz starten</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation>An der Konferenz teilnehmen</translation>
    </message>
    <message>
        <source>There is no chat</source>
        <translation>Kein Chat vorhanden</translation>
    </message>
</context>
<context>
    <name>ChatFiles</name>
    <message>
        <source>Bytes</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
</context>
<context>
    <name>ChatHeaderWidget</name>
    <message>
        <source>Chat history is loading</source>
        <translation>Chatverlauf wird geladen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>recording voice message</source>
        <translation>nimmt eine Sprachnachricht auf</translation>
    </message>
    <message>
        <source>typing</source>
        <translation>schreibt</translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n Mitglied</numerusform>
            <numerusform>%n Mitglieder</numerusform>
        </translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Not all messages loaded</source>
        <translation>Nicht alle Nachrichten geladen</translation>
    </message>
</context>
<context>
    <name>ChatInvitationForm</name>
    <message>
        <source>%1 invites you to chat</source>
        <translation>%1 lädt Sie zum Chat ein</translation>
    </message>
</context>
<context>
    <name>ChatItem</name>
    <message>
        <source>Saved Messages</source>
        <translation>Gespeicherte Nachrichten</translation>
    </message>
    <message>
        <source>deleted message</source>
        <translation>gelöschte Nachricht</translation>
    </message>
</context>
<context>
    <name>ChatItemForm</name>
    <message>
        <source>Draft:</source>
        <translation>Entwurf:</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Sie</translation>
    </message>
</context>
<context>
    <name>ChatListWidget</name>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Search in Chats</source>
        <translation>In Chats suchen</translation>
    </message>
    <message>
        <source>Create a conference</source>
        <translation>Konferenz erstellen</translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation>An der Konferenz teilnehmen</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Loslösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>For 1 hour</source>
        <translation>Für 1 Stunde</translation>
    </message>
    <message>
        <source>For 3 hours</source>
        <translation>Für 3 Stunden</translation>
    </message>
    <message>
        <source>For 1 day</source>
        <translation>Für 1 Tag</translation>
    </message>
    <message>
        <source>Mute forever</source>
        <translation>Dauerhaft stummschalten</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf leeren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>The whole content of this chat will be permanently deleted. Proceed?</source>
        <translation>Der gesamte Inhalt dieses Chats wird endgültig gelöscht. Fortfahren?</translation>
    </message>
    <message>
        <source>This chat will be deleted from your chat list. Proceed?</source>
        <translation>Dieser Chat wird aus Ihrer Chatliste gelöscht. Fortfahren?</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Ausgeblendet</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>Einladungen</translation>
    </message>
</context>
<context>
    <name>ChatParticipantDelegate</name>
    <message>
        <source>Owner</source>
        <translation>Inhaber</translation>
    </message>
    <message>
        <source>Moderator</source>
        <translation>Moderator</translation>
    </message>
</context>
<context>
    <name>ChatParticipantsModel</name>
    <message>
        <source>Owner</source>
        <translation>Inhaber</translation>
    </message>
    <message>
        <source>Moderator</source>
        <translation>Moderator</translation>
    </message>
</context>
<context>
    <name>ChatQmlConnector</name>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation>Datei herunterladen als...</translation>
    </message>
    <message>
        <source>This link was not opened: links of this kind are not opened from chat.</source>
        <translation>Dieser Link wurde nicht geöffnet: Links dieser Art werden aus dem Chat nicht geöffnet.</translation>
    </message>
    <message>
        <source> at </source>
        <translation> um </translation>
    </message>
    <message>
        <source>[Forwarded from %1]</source>
        <translation>[Weitergeleitet von %1]</translation>
    </message>
    <message>
        <source>[In reply to %1]</source>
        <translation>[Antwort auf %1]</translation>
    </message>
</context>
<context>
    <name>ChatSelectorWidget</name>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
</context>
<context>
    <name>ChatV2Bridges</name>
    <message>
        <source>Chat history not stored</source>
        <translation>Chatverlauf nicht gespeichert</translation>
    </message>
    <message>
        <source>The disk is full: the messages fetched from the server could not be stored. They are stored as soon as there is space again.</source>
        <translation>Der Datenträger ist voll: Die vom Server geholten Nachrichten konnten nicht gespeichert werden. Sie werden gespeichert, sobald wieder Platz frei ist.</translation>
    </message>
</context>
<context>
    <name>ChatV2ConferenceProviderFactory</name>
    <message>
        <source>Conference %1</source>
        <translation>Konferenz %1</translation>
    </message>
</context>
<context>
    <name>ChatV2SettingsTab</name>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>Add to group without invite</source>
        <translation>Ohne Einladung zu Gruppen hinzufügen</translation>
    </message>
    <message>
        <source>When somebody add you to the group you will became the member immediately, without any additional confirmation </source>
        <translation>Wenn jemand Sie zu einer Gruppe hinzufügt, werden Sie sofort Mitglied, ohne weitere Bestätigung </translation>
    </message>
    <message>
        <source>When somebody add you to the group you will able to choose accept or decline your membership</source>
        <translation>Wenn jemand Sie zu einer Gruppe hinzufügt, können Sie die Mitgliedschaft annehmen oder ablehnen</translation>
    </message>
</context>
<context>
    <name>ChatV2TextEdit</name>
    <message>
        <source>Formatting</source>
        <translation>Formatierung</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>Durchgestrichen</translation>
    </message>
</context>
<context>
    <name>ChatV2Widget</name>
    <message>
        <source>This chat will be deleted from your chat list. Proceed?</source>
        <translation>Dieser Chat wird aus Ihrer Chatliste gelöscht. Fortfahren?</translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation>Link kopiert</translation>
    </message>
    <message>
        <source>%1 joined the group</source>
        <translation>%1 ist der Gruppe beigetreten</translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation>%1 hat die Gruppe verlassen</translation>
    </message>
    <message>
        <source>You removed %1 from the group</source>
        <translation>Sie haben %1 aus der Gruppe entfernt</translation>
    </message>
    <message>
        <source>%1 removed %2 from the group</source>
        <translation>%1 hat %2 aus der Gruppe entfernt</translation>
    </message>
</context>
<context>
    <name>ChatViewController</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Invite Links</source>
        <translation>Einladungslinks</translation>
    </message>
    <message>
        <source>Group Settings</source>
        <translation>Gruppeneinstellungen</translation>
    </message>
</context>
<context>
    <name>CommonEventActions</name>
    <message>
        <source>All events</source>
        <translation>Alle Termine</translation>
    </message>
    <message>
        <source>This instance only</source>
        <translation>Nur diesen Termin</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Edit Event</source>
        <translation>Termin bearbeiten</translation>
    </message>
    <message>
        <source>Do you want to edit all events in series or this instance only?</source>
        <translation>Möchten Sie alle Termine der Serie oder nur diesen bearbeiten?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Insufficient rights to create a calendar event!</source>
        <translation>Keine ausreichenden Rechte zum Erstellen eines Termins!</translation>
    </message>
    <message>
        <source>Copy Event</source>
        <translation>Termin kopieren</translation>
    </message>
    <message>
        <source>Do you want to copy all events in series or this instance only?</source>
        <translation>Möchten Sie alle Termine der Serie oder nur diesen kopieren?</translation>
    </message>
    <message>
        <source>Delete Event</source>
        <translation>Termin löschen</translation>
    </message>
    <message>
        <source>Do you want to delete all events in series or this instance only?</source>
        <translation>Möchten Sie alle Termine der Serie oder nur diesen löschen?</translation>
    </message>
    <message>
        <source>Confirm deletion</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Delete this event &apos;%1&apos; and send response to attendees?</source>
        <translation>Den Termin „%1“ löschen und den Teilnehmern eine Antwort senden?</translation>
    </message>
    <message>
        <source>Send response</source>
        <translation>Antwort senden</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>Delete this event &apos;%1&apos;?</source>
        <translation>Den Termin „%1“ löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Do you want to save the changes and notify the attendees?</source>
        <translation>Möchten Sie die Änderungen speichern und die Teilnehmer benachrichtigen?</translation>
    </message>
    <message>
        <source>Save and notify</source>
        <translation>Speichern und benachrichtigen</translation>
    </message>
    <message>
        <source>Don’t save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Confirm accept</source>
        <translation>Zusage bestätigen</translation>
    </message>
    <message>
        <source>Accept this event &apos;%1&apos; and send response to attendees?</source>
        <translation>Den Termin „%1“ annehmen und den Teilnehmern antworten?</translation>
    </message>
    <message>
        <source>Accept this event &apos;%1&apos;?</source>
        <translation>Den Termin „%1“ annehmen?</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Confirm tentative</source>
        <translation>Vorläufige Zusage bestätigen</translation>
    </message>
    <message>
        <source>Tentative this event &apos;%1&apos; and send response to attendees?</source>
        <translation>Den Termin „%1“ vorläufig annehmen und den Teilnehmern antworten?</translation>
    </message>
    <message>
        <source>Tentative this event &apos;%1&apos;?</source>
        <translation>Den Termin „%1“ vorläufig annehmen?</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>Confirm decline</source>
        <translation>Absage bestätigen</translation>
    </message>
    <message>
        <source>Decline this event &apos;%1&apos; and send response to attendees?</source>
        <translation>Den Termin „%1“ ablehnen und den Teilnehmern antworten?</translation>
    </message>
    <message>
        <source>Decline this event &apos;%1&apos;?</source>
        <translation>Den Termin „%1“ ablehnen?</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
</context>
<context>
    <name>CompactContactSelectionWidget</name>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Suchen...</translation>
    </message>
</context>
<context>
    <name>ConferenceChat</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>ConferenceGrid</name>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Show only one</source>
        <translation>Nur diese Person zeigen</translation>
    </message>
    <message>
        <source>Previous view</source>
        <translation>Vorherige Ansicht</translation>
    </message>
</context>
<context>
    <name>ConferenceMemberView</name>
    <message>
        <source>Participants</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Einladen</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>There are no results for your search</source>
        <translation>Ihre Suche ergab keine Treffer</translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation>Link kopiert</translation>
    </message>
    <message>
        <source>Link Invites</source>
        <translation>Einladungslinks</translation>
    </message>
    <message>
        <source>Participants: %1</source>
        <translation>Teilnehmer: %1</translation>
    </message>
</context>
<context>
    <name>ConferencePickerWidget</name>
    <message>
        <source>Create Conference</source>
        <translation>Konferenz erstellen</translation>
    </message>
    <message>
        <source>Failed to fetch conference information</source>
        <translation>Die Konferenzdaten konnten nicht abgerufen werden</translation>
    </message>
</context>
<context>
    <name>ConferenceWidget</name>
    <message>
        <source>MainWindow</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Erweitern</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Main and horizontal</source>
        <translation>Hauptbild und waagerecht</translation>
    </message>
    <message>
        <source>Main and vertical</source>
        <translation>Hauptbild und senkrecht</translation>
    </message>
    <message>
        <source>The conference could not be set up: the server&apos;s answer was not understood.</source>
        <translation>Die Konferenz konnte nicht eingerichtet werden: Die Antwort des Servers war unverständlich.</translation>
    </message>
    <message>
        <source>The conference&apos;s media could not be started.</source>
        <translation>Ton und Bild der Konferenz konnten nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Maerlune | Conference: %1</source>
        <translation>Maerlune | Konferenz: %1</translation>
    </message>
    <message>
        <source>The conference could not be set up.</source>
        <translation>Die Konferenz konnte nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Konferenz</translation>
    </message>
    <message>
        <source>The connection to the conference was lost.</source>
        <translation>Die Verbindung zur Konferenz ist abgebrochen.</translation>
    </message>
    <message>
        <source>The media connection to the conference failed and could not be restored. You have left the conference.</source>
        <translation>Die Medienverbindung zur Konferenz ist fehlgeschlagen und konnte nicht wiederhergestellt werden. Sie haben die Konferenz verlassen.</translation>
    </message>
</context>
<context>
    <name>ConnectionManager</name>
    <message>
        <source>Invalid response from remote server!</source>
        <translation>Ungültige Antwort vom Server!</translation>
    </message>
    <message>
        <source>Network service error!</source>
        <translation>Fehler des Netzwerkdienstes!</translation>
    </message>
    <message>
        <source>XIMSS protocol is not supported by remote server!</source>
        <translation>Der Server unterstützt das XIMSS-Protokoll nicht!</translation>
    </message>
    <message>
        <source>Internal error!</source>
        <translation>Interner Fehler!</translation>
    </message>
    <message>
        <source>Unknown response from remote server!</source>
        <translation>Unbekannte Antwort vom Server!</translation>
    </message>
    <message>
        <source>Remote server did not complete pre session transaction!</source>
        <translation>Der Server hat die Vorbereitung der Sitzung nicht abgeschlossen!</translation>
    </message>
</context>
<context>
    <name>ContactFolderActions</name>
    <message>
        <source>Create...</source>
        <translation>Erstellen...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation>Ctrl+Shift+N</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Umbenennen...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>Share...</source>
        <translation>Freigeben...</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Abo beenden</translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation>Löschen...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Del</source>
        <translation>Ctrl+Shift+Del</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>Ordner erstellen</translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation>Abo ändern...</translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation>Abo des Benutzers beenden</translation>
    </message>
    <message>
        <source>It is not possible to rename Folder while offline.</source>
        <translation>Ohne Verbindung kann der Ordner nicht umbenannt werden.</translation>
    </message>
    <message>
        <source>Please select Address book.</source>
        <translation>Bitte wählen Sie ein Adressbuch.</translation>
    </message>
    <message>
        <source>Delete Folder?</source>
        <translation>Ordner löschen?</translation>
    </message>
    <message>
        <source>You sure you want to delete Folder “%1”? This action is permanent!</source>
        <translation>Möchten Sie den Ordner „%1“ wirklich löschen? Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select address book folder</source>
        <translation>Adressbuchordner wählen</translation>
    </message>
</context>
<context>
    <name>ContactPeerItemDelegate</name>
    <message numerus="yes">
        <source>%n members</source>
        <translation>
            <numerusform>%n Mitglied</numerusform>
            <numerusform>%n Mitglieder</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ContactPickerWidget</name>
    <message>
        <source>Enter name or E-mail</source>
        <translation>Name oder E-Mail eingeben</translation>
    </message>
</context>
<context>
    <name>ContactPreviewWidget</name>
    <message>
        <source>Copy E-mail</source>
        <translation>E-Mail-Adresse kopieren</translation>
    </message>
    <message>
        <source>Add E-mail to existing Contact</source>
        <translation>E-Mail-Adresse zu vorhandenem Kontakt hinzufügen</translation>
    </message>
    <message>
        <source>Create Contact</source>
        <translation>Kontakt erstellen</translation>
    </message>
    <message>
        <source>Trust Address</source>
        <translation>Adresse vertrauen</translation>
    </message>
    <message>
        <source>Trust Domain</source>
        <translation>Domäne vertrauen</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>E-mail Copied!</source>
        <translation>E-Mail-Adresse kopiert!</translation>
    </message>
    <message>
        <source>Failed to preview contact</source>
        <translation>Der Kontakt kann nicht angezeigt werden</translation>
    </message>
    <message>
        <source>Default contact box doesn&apos;t exist. Please, check your Contacts settings.</source>
        <translation>Der Standardordner für Kontakte existiert nicht. Bitte prüfen Sie die Kontakteinstellungen.</translation>
    </message>
    <message>
        <source>Create new contact</source>
        <translation>Neuen Kontakt erstellen</translation>
    </message>
    <message>
        <source>This user is not in your contact list. Create new contact?</source>
        <translation>Dieser Benutzer ist nicht in Ihren Kontakten. Neuen Kontakt erstellen?</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Trusted</source>
        <translation>Vertrauenswürdig</translation>
    </message>
</context>
<context>
    <name>ContactSettingsTab</name>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
</context>
<context>
    <name>ContactsFolderModel</name>
    <message>
        <source>Buddies</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>Simple Address Books</source>
        <translation>Einfache Adressbücher</translation>
    </message>
</context>
<context>
    <name>ContactsSearchWidget</name>
    <message>
        <source>Search Contacts</source>
        <translation>Kontakte suchen</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>Überall</translation>
    </message>
</context>
<context>
    <name>ContactsWidget</name>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Keine Ergebnisse gefunden</translation>
    </message>
    <message>
        <source>To view or edit contact info, click onto user in the middle section of this window. </source>
        <translation>Um einen Kontakt anzuzeigen oder zu bearbeiten, klicken Sie in der Mitte dieses Fensters auf den Benutzer. </translation>
    </message>
    <message>
        <source>Add as Friend</source>
        <translation>Als Freund hinzufügen</translation>
    </message>
    <message>
        <source>Remove from Friends</source>
        <translation>Aus Freunden entfernen</translation>
    </message>
    <message>
        <source>Change group...</source>
        <translation>Gruppe ändern...</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation>Ordner erstellen</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abonnieren</translation>
    </message>
    <message>
        <source>Subscribe to folder</source>
        <translation>Ordner abonnieren</translation>
    </message>
    <message>
        <source>Hide folders</source>
        <translation>Ordner ausblenden</translation>
    </message>
    <message>
        <source>Search Contacts</source>
        <translation>Kontakte suchen</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Add Friend</source>
        <translation>Als Freund hinzufügen</translation>
    </message>
    <message>
        <source>New Contact</source>
        <translation>Neuer Kontakt</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Neue Gruppe</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Selecting data...</source>
        <translation>Daten werden gelesen...</translation>
    </message>
    <message numerus="yes">
        <source>Displaying %n peers</source>
        <translation>
            <numerusform>%n Kontakt wird angezeigt</numerusform>
            <numerusform>%n Kontakte werden angezeigt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %n peers</source>
        <translation>
            <numerusform>%n Kontakt gefunden</numerusform>
            <numerusform>%n Kontakte gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %1 out of %n peers</source>
        <translation>
            <numerusform>%1 von %n Kontakt gefunden</numerusform>
            <numerusform>%1 von %n Kontakten gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Select address book folder</source>
        <translation>Adressbuchordner wählen</translation>
    </message>
    <message>
        <source>Select address book folder or simple address book</source>
        <translation>Adressbuchordner oder einfaches Adressbuch wählen</translation>
    </message>
    <message>
        <source>Not enough rights to create a contact!</source>
        <translation>Keine ausreichenden Rechte zum Erstellen eines Kontakts!</translation>
    </message>
    <message>
        <source>Not enough rights to create a contact group!</source>
        <translation>Keine ausreichenden Rechte zum Erstellen einer Kontaktgruppe!</translation>
    </message>
    <message>
        <source>Remove group?</source>
        <translation>Gruppe entfernen?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this group? This action is permanent!</source>
        <translation>Möchten Sie diese Gruppe wirklich entfernen? Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove contact?</source>
        <translation>Kontakt entfernen?</translation>
    </message>
    <message>
        <source>Remove contacts?</source>
        <translation>Kontakte entfernen?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this user from your contact list? This action is permanent!</source>
        <translation>Möchten Sie diesen Benutzer wirklich aus Ihren Kontakten entfernen? Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this users from your contact list? This action is permanent!</source>
        <translation>Möchten Sie diese Benutzer wirklich aus Ihren Kontakten entfernen? Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation>Der Benutzer kann nicht zu den Freunden hinzugefügt werden</translation>
    </message>
    <message>
        <source>Unable to add user to friend list because it is missing an email. Would you like to set email now?</source>
        <translation>Der Benutzer kann nicht zu den Freunden hinzugefügt werden, da keine E-Mail-Adresse angegeben ist. Möchten Sie sie jetzt festlegen?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation>Der Benutzer kann nicht zu den Freunden hinzugefügt werden, da bereits ein Benutzer mit dieser Adresse existiert.</translation>
    </message>
    <message>
        <source>Remove friend?</source>
        <translation>Freund entfernen?</translation>
    </message>
    <message>
        <source>Remove friends?</source>
        <translation>Freunde entfernen?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this user from your friend list?</source>
        <translation>Möchten Sie diesen Benutzer wirklich aus Ihren Freunden entfernen?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this users from your friend list?</source>
        <translation>Möchten Sie diese Benutzer wirklich aus Ihren Freunden entfernen?</translation>
    </message>
    <message>
        <source>This user doesn&apos;t seem to belong to your friend list.</source>
        <translation>Dieser Benutzer scheint nicht zu Ihren Freunden zu gehören.</translation>
    </message>
    <message>
        <source>New Group...</source>
        <translation>Neue Gruppe...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>VCard (*.vcf)</source>
        <translation>vCard (*.vcf)</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Audio Call</source>
        <translation>Sprachanruf</translation>
    </message>
    <message>
        <source>Video Call</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
</context>
<context>
    <name>ContentAudio</name>
    <message>
        <source>Audio record</source>
        <translation>Audioaufnahme</translation>
    </message>
    <message>
        <source> loading...</source>
        <translation> wird geladen...</translation>
    </message>
    <message>
        <source> loading ERROR!</source>
        <translation> Fehler beim Laden!</translation>
    </message>
</context>
<context>
    <name>ContentImage</name>
    <message>
        <source>Failed to fetch image preview</source>
        <translation>Die Bildvorschau konnte nicht abgerufen werden</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Download Image</source>
        <translation>Bild herunterladen</translation>
    </message>
    <message>
        <source>Download File</source>
        <translation>Datei herunterladen</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Loslösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy selected text</source>
        <translation>Markierten Text kopieren</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Open link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation>Zur Nachricht</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
<context>
    <name>ContextMenuFilteringEmailByDates</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>For today</source>
        <translation>Für heute</translation>
    </message>
    <message>
        <source>During Week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Per Month</source>
        <translation>Diesen Monat</translation>
    </message>
    <message>
        <source>Between Dates</source>
        <translation>Zwischen Daten</translation>
    </message>
    <message>
        <source>For Today</source>
        <translation>Für heute</translation>
    </message>
</context>
<context>
    <name>CoreForm</name>
    <message>
        <source>Show/Hide Maerlune</source>
        <translation>Maerlune ein-/ausblenden</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Finishing Maerlune...</source>
        <translation>Maerlune wird beendet...</translation>
    </message>
    <message>
        <source>Peer:</source>
        <translation>Teilnehmer:</translation>
    </message>
</context>
<context>
    <name>CreateGroupController</name>
    <message>
        <source>Create Group</source>
        <translation>Gruppe erstellen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>No Connection</source>
        <translation>Keine Verbindung</translation>
    </message>
</context>
<context>
    <name>CreateP2PWidget</name>
    <message>
        <source>Create Chat</source>
        <translation>Chat erstellen</translation>
    </message>
    <message>
        <source>No Connection</source>
        <translation>Keine Verbindung</translation>
    </message>
    <message>
        <source>There is no such contact in your address books.

You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation>Dieser Kontakt ist in Ihren Adressbüchern nicht vorhanden.

Sie können einen Chat mit einem Benutzer einer anderen Domain beginnen, wenn die domainübergreifende Kommunikation für beide Domains eingeschaltet ist.</translation>
    </message>
</context>
<context>
    <name>CreateStorageDirWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Parent Mailbox</source>
        <translation>Übergeordnetes Postfach</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create Directory</source>
        <translation>Ordner erstellen</translation>
    </message>
    <message>
        <source>Rename Directory</source>
        <translation>Ordner umbenennen</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Datei umbenennen</translation>
    </message>
</context>
<context>
    <name>CreateTaskWidget</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anhängen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
</context>
<context>
    <name>CryptoManager</name>
    <message>
        <source>Failed to decrypt certificate</source>
        <translation>Das Zertifikat konnte nicht entschlüsselt werden</translation>
    </message>
    <message>
        <source>Failed to encrypt certificate</source>
        <translation>Das Zertifikat konnte nicht verschlüsselt werden</translation>
    </message>
    <message>
        <source>Failed to create certificate</source>
        <translation>Das Zertifikat konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to add certificate</source>
        <translation>Das Zertifikat konnte nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>The private key needs a password</source>
        <translation>Der private Schlüssel benötigt ein Passwort</translation>
    </message>
    <message>
        <source>Can`t parse certificate</source>
        <translation>Das Zertifikat kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to load certificate</source>
        <translation>Das Zertifikat konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Can`t open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Failed db operation in cpyto</source>
        <translation>Datenbankoperation der Verschlüsselung fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>CurrentDeviceWidget</name>
    <message>
        <source>This Device</source>
        <translation>Dieses Gerät</translation>
    </message>
</context>
<context>
    <name>CustomAclMenu</name>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Verwaltung</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>Spezial</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>DBErrorInfo</name>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Error type: &apos;%1&apos;; </source>
        <translation>Fehlertyp: „%1“; </translation>
    </message>
    <message>
        <source>Database text: &apos;%1&apos;; </source>
        <translation>Text der Datenbank: „%1“; </translation>
    </message>
    <message>
        <source>Driver text: &apos;%1&apos;; </source>
        <translation>Text des Treibers: „%1“; </translation>
    </message>
    <message>
        <source>Native error code: &apos;%1&apos;; </source>
        <translation>Ursprünglicher Fehlercode: „%1“; </translation>
    </message>
    <message>
        <source>Text: &apos;%1&apos;</source>
        <translation>Text: „%1“</translation>
    </message>
</context>
<context>
    <name>DebugInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>DeliveryNotify</name>
    <message>
        <source>Your E-mail has been delivered!</source>
        <translation>Ihre E-Mail wurde zugestellt!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been delivered.</source>
        <translation>Die E-Mail %1, die Sie an %2 gesendet haben, wurde zugestellt.</translation>
    </message>
    <message>
        <source>Your E-mail has been relayed!</source>
        <translation>Ihre E-Mail wurde weitergeleitet!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been relayed.</source>
        <translation>Die E-Mail %1, die Sie an %2 gesendet haben, wurde weitergeleitet.</translation>
    </message>
    <message>
        <source>Your E-mail could not be delivered!</source>
        <translation>Ihre E-Mail konnte nicht zugestellt werden!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 could not be delivered.</source>
        <translation>Die E-Mail %1, die Sie an %2 gesendet haben, konnte nicht zugestellt werden.</translation>
    </message>
    <message>
        <source>Your E-mail has been delayed!</source>
        <translation>Ihre E-Mail wurde verzögert!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been delayed.</source>
        <translation>Die E-Mail %1, die Sie an %2 gesendet haben, wurde verzögert.</translation>
    </message>
    <message>
        <source>Your E-mail has been expanded!</source>
        <translation>Ihre E-Mail wurde an eine Liste verteilt!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been expanded.</source>
        <translation>Die E-Mail %1, die Sie an %2 gesendet haben, wurde an eine Liste verteilt.</translation>
    </message>
    <message>
        <source>Your E-mail has not been delivered!</source>
        <translation>Ihre E-Mail wurde nicht zugestellt!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has not been delivered.</source>
        <translation>Die E-Mail %1, die Sie an %2 gesendet haben, wurde nicht zugestellt.</translation>
    </message>
</context>
<context>
    <name>DevicesSettingsTab</name>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
</context>
<context>
    <name>DialerSettingsTab</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Alternative contact</source>
        <translation>Alternativer Kontakt</translation>
    </message>
    <message>
        <source>Voice mail</source>
        <translation>Sprachnachrichten</translation>
    </message>
    <message>
        <source>Dialer</source>
        <translation>Telefon</translation>
    </message>
</context>
<context>
    <name>DialerWidget</name>
    <message>
        <source>DialerWidget</source>
        <translation>Wähltastatur</translation>
    </message>
    <message>
        <source>Peer or phone number...</source>
        <translation>Kontakt oder Telefonnummer …</translation>
    </message>
    <message>
        <source>Audio call</source>
        <translation>Sprachanruf</translation>
    </message>
    <message>
        <source>Video call</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>DialogItem</name>
    <message>
        <source>Calendar alarm</source>
        <translation>Kalendererinnerung</translation>
    </message>
</context>
<context>
    <name>DialogsManager</name>
    <message>
        <source>Failed DB operation for chats</source>
        <translation>Datenbankoperation der Chats fehlgeschlagen</translation>
    </message>
    <message>
        <source>Can`t create chat</source>
        <translation>Der Chat kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>signal bind</source>
        <translation>Signal verbinden</translation>
    </message>
    <message>
        <source>Failded to %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Groupchat has been removed</source>
        <translation>Der Gruppenchat wurde entfernt</translation>
    </message>
    <message>
        <source>Failed to send message</source>
        <translation>Die Nachricht konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>Failed to read chat parameters</source>
        <translation>Die Chateinstellungen konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to create chat</source>
        <translation>Der Chat konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>update chat subject</source>
        <translation>Chatthema aktualisieren</translation>
    </message>
    <message>
        <source>Failed to delete chat</source>
        <translation>Der Chat konnte nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Group Chat</source>
        <translation>Gruppenchat</translation>
    </message>
    <message>
        <source>It is not possible to create Group Chat while offline!</source>
        <translation>Ohne Verbindung kann kein Gruppenchat erstellt werden!</translation>
    </message>
    <message>
        <source>Create multichat network error</source>
        <translation>Netzwerkfehler beim Erstellen des Gruppenchats</translation>
    </message>
    <message>
        <source>Failed to create chat: unknown error has occured!</source>
        <translation>Der Chat konnte nicht erstellt werden: Ein unbekannter Fehler ist aufgetreten!</translation>
    </message>
</context>
<context>
    <name>DirectoryBook</name>
    <message>
        <source>Failed db operation in directory book</source>
        <translation>Datenbankoperation im Verzeichnis fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to read directory book</source>
        <translation>Das Verzeichnis konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>DirectoryPeerEditForm</name>
    <message>
        <source>Display Name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
</context>
<context>
    <name>DividerDate</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
</context>
<context>
    <name>DividerGap</name>
    <message>
        <source>Loading messages…</source>
        <translation>Nachrichten werden geladen…</translation>
    </message>
    <message>
        <source>Messages could not be loaded. Click to try again</source>
        <translation>Nachrichten konnten nicht geladen werden. Klicken, um es erneut zu versuchen</translation>
    </message>
</context>
<context>
    <name>DividerUnread</name>
    <message>
        <source>Unread messages</source>
        <translation>Ungelesene Nachrichten</translation>
    </message>
</context>
<context>
    <name>DomainBook</name>
    <message>
        <source>Failed db operation in Domain Book</source>
        <translation>Datenbankoperation im Domänenadressbuch fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to read domain book</source>
        <translation>Das Domänenadressbuch konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>DomainBookReader</name>
    <message>
        <source>Failed db operation in domain book</source>
        <translation>Datenbankoperation im Domänenadressbuch fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>DownloadedFileOpener</name>
    <message>
        <source>&quot;%1&quot; is a program or a launcher and may run on this computer. Open it anyway?</source>
        <translation>„%1“ ist ein Programm oder Starter und kann auf diesem Computer ausgeführt werden. Trotzdem öffnen?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos;.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>EditWebView</name>
    <message>
        <source>Spelling suggestions</source>
        <translation>Rechtschreibvorschläge</translation>
    </message>
    <message>
        <source>Add to dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>Paste text only</source>
        <translation>Nur Text einfügen</translation>
    </message>
    <message>
        <source>Insert link</source>
        <translation>Link einfügen</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Schriften</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Remove style</source>
        <translation>Formatierung entfernen</translation>
    </message>
    <message>
        <source>Insert Row Above</source>
        <translation>Zeile oberhalb einfügen</translation>
    </message>
    <message>
        <source>Insert Row Below</source>
        <translation>Zeile unterhalb einfügen</translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation>Spalte links einfügen</translation>
    </message>
    <message>
        <source>Insert Column Right</source>
        <translation>Spalte rechts einfügen</translation>
    </message>
    <message>
        <source>Delete Column</source>
        <translation>Spalte löschen</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>Zeile löschen</translation>
    </message>
</context>
<context>
    <name>ElidedLabel</name>
    <message>
        <source>Copy selected</source>
        <translation>Auswahl kopieren</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Alles kopieren</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>EmailCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>EmailCommandSend</name>
    <message>
        <source>Failed to encrypt email</source>
        <translation>Die E-Mail konnte nicht verschlüsselt werden</translation>
    </message>
</context>
<context>
    <name>EmailExporter</name>
    <message>
        <source>The account has no mail service.</source>
        <translation>Das Konto hat keinen E-Mail-Dienst.</translation>
    </message>
    <message>
        <source>Import path cannot be empty!</source>
        <translation>Der Importpfad darf nicht leer sein!</translation>
    </message>
    <message>
        <source>The local folder %1 cannot be created.</source>
        <translation>Der lokale Ordner %1 kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The E-mails of %1 could not be stored locally; nothing was removed from the server.</source>
        <translation>Die E-Mails aus %1 konnten nicht lokal gespeichert werden; auf dem Server wurde nichts entfernt.</translation>
    </message>
    <message>
        <source>Not every E-mail was downloaded; the server copies were kept.</source>
        <translation>Nicht alle E-Mails wurden heruntergeladen; die Kopien auf dem Server bleiben erhalten.</translation>
    </message>
    <message>
        <source>The account has no mail service; the server copies were kept.</source>
        <translation>Das Konto hat keinen E-Mail-Dienst; die Kopien auf dem Server bleiben erhalten.</translation>
    </message>
    <message>
        <source>The folder %1 was not removed from the server.</source>
        <translation>Der Ordner %1 wurde nicht vom Server entfernt.</translation>
    </message>
    <message numerus="yes">
        <source>%n E-mail(s) were not removed from the server.</source>
        <translation>
            <numerusform>%n E-Mail wurde nicht vom Server entfernt.</numerusform>
            <numerusform>%n E-Mails wurden nicht vom Server entfernt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EmailImporter</name>
    <message>
        <source>The files of the message could not be prepared for the upload.</source>
        <translation>Die Dateien der Nachricht konnten nicht für das Hochladen vorbereitet werden.</translation>
    </message>
    <message>
        <source>The message could not be put into %1</source>
        <translation>Die Nachricht konnte nicht in %1 abgelegt werden</translation>
    </message>
    <message>
        <source>The account has no mail service.</source>
        <translation>Das Konto hat keinen E-Mail-Dienst.</translation>
    </message>
    <message>
        <source>The message could not be stored in the account&apos;s mail cache.</source>
        <translation>Die Nachricht konnte nicht im E-Mail-Zwischenspeicher des Kontos gespeichert werden.</translation>
    </message>
    <message>
        <source>The message could not be sent to the server.</source>
        <translation>Die Nachricht konnte nicht an den Server gesendet werden.</translation>
    </message>
</context>
<context>
    <name>EmailLocalStorageSystem</name>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
</context>
<context>
    <name>EmailMenu</name>
    <message>
        <source>Reply...</source>
        <translation>Antworten...</translation>
    </message>
    <message>
        <source>Reply All...</source>
        <translation>Allen antworten...</translation>
    </message>
    <message>
        <source>Forward as attachment...</source>
        <translation>Als Anhang weiterleiten...</translation>
    </message>
    <message>
        <source>Forward inline...</source>
        <translation>Eingebettet weiterleiten...</translation>
    </message>
    <message>
        <source>Redirect...</source>
        <translation>Umleiten...</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Als gelesen markieren</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Als ungelesen markieren</translation>
    </message>
    <message>
        <source>Mark as Favorite</source>
        <translation>Als Favorit markieren</translation>
    </message>
    <message>
        <source>Remove Favorite</source>
        <translation>Favorit entfernen</translation>
    </message>
    <message>
        <source>Put a tag...</source>
        <translation>Tag setzen...</translation>
    </message>
    <message>
        <source>Move email</source>
        <translation>E-Mail verschieben</translation>
    </message>
    <message>
        <source>Move to server...</source>
        <translation>Auf den Server verschieben...</translation>
    </message>
    <message>
        <source>Move to local...</source>
        <translation>In lokalen Ordner verschieben...</translation>
    </message>
    <message>
        <source>Copy email</source>
        <translation>E-Mail kopieren</translation>
    </message>
    <message>
        <source>Copy to server...</source>
        <translation>Auf den Server kopieren...</translation>
    </message>
    <message>
        <source>Copy to local...</source>
        <translation>In lokalen Ordner kopieren...</translation>
    </message>
    <message>
        <source>Save Email...</source>
        <translation>E-Mail speichern...</translation>
    </message>
    <message>
        <source>Print mail...</source>
        <translation>E-Mail drucken...</translation>
    </message>
    <message>
        <source>Email source code...</source>
        <translation>Quelltext der E-Mail...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Mark to delete</source>
        <translation>Zum Löschen markieren</translation>
    </message>
    <message>
        <source>Unmark to delete</source>
        <translation>Löschmarkierung entfernen</translation>
    </message>
    <message>
        <source>Convert to event</source>
        <translation>In Termin umwandeln</translation>
    </message>
    <message>
        <source>Convert to task</source>
        <translation>In Aufgabe umwandeln</translation>
    </message>
    <message>
        <source>Convert to rule</source>
        <translation>In Regel umwandeln</translation>
    </message>
    <message>
        <source>Recall</source>
        <translation>Zurückrufen</translation>
    </message>
    <message>
        <source>Spam</source>
        <translation>Spam</translation>
    </message>
    <message>
        <source>Not Spam</source>
        <translation>Kein Spam</translation>
    </message>
    <message>
        <source>Search by subject</source>
        <translation>Nach Betreff suchen</translation>
    </message>
    <message>
        <source>Move to trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Forwarding E-mails</source>
        <translation>E-Mails weiterleiten</translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to forward them?</source>
        <translation>
            <numerusform>Sie haben %n E-Mail ausgewählt
Möchten Sie sie wirklich weiterleiten?</numerusform>
            <numerusform>Sie haben %n E-Mails ausgewählt
Möchten Sie sie wirklich weiterleiten?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>You chose %n mails for deleting.

</source>
        <translation>
            <numerusform>Sie haben %n E-Mail zum Löschen ausgewählt.

</numerusform>
            <numerusform>Sie haben %n E-Mails zum Löschen ausgewählt.

</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>There are %n local mails among them.
Local mails will be deleted permanently.</source>
        <translation>
            <numerusform>Darunter ist %n lokale E-Mail.
Lokale E-Mails werden endgültig gelöscht.</numerusform>
            <numerusform>Darunter sind %n lokale E-Mails.
Lokale E-Mails werden endgültig gelöscht.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>There are %n server E-mails
Are you sure you want to delete them from server?</source>
        <translation>
            <numerusform>Darunter ist %n E-Mail auf dem Server
Möchten Sie sie wirklich vom Server löschen?</numerusform>
            <numerusform>Darunter sind %n E-Mails auf dem Server
Möchten Sie sie wirklich vom Server löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Are you sure you want to delete this E-mail from server?</source>
        <translation>Möchten Sie diese E-Mail wirklich vom Server löschen?</translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to delete them from server?</source>
        <translation>
            <numerusform>Sie haben %n E-Mail ausgewählt
Möchten Sie sie wirklich vom Server löschen?</numerusform>
            <numerusform>Sie haben %n E-Mails ausgewählt
Möchten Sie sie wirklich vom Server löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>You chose local mail for deleting.
This operation cannot be undone.</source>
        <translation>Sie haben eine lokale E-Mail zum Löschen ausgewählt.
Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message numerus="yes">
        <source>You chose %n local mails for deleting.
This operation cannot be undone.</source>
        <translation>
            <numerusform>Sie haben %n lokale E-Mail zum Löschen ausgewählt.
Dies kann nicht rückgängig gemacht werden.</numerusform>
            <numerusform>Sie haben %n lokale E-Mails zum Löschen ausgewählt.
Dies kann nicht rückgängig gemacht werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Removed E-mail Mailbox is not set</source>
        <translation>Kein Postfach für gelöschte E-Mails festgelegt</translation>
    </message>
    <message>
        <source>Mailbox for removed E-emails hasn&apos;t been found for the current user. Mailbox &apos;%1&apos; most likely has been renamed or removed.</source>
        <translation>Das Postfach für gelöschte E-Mails wurde für diesen Benutzer nicht gefunden. Das Postfach „%1“ wurde vermutlich umbenannt oder entfernt.</translation>
    </message>
    <message>
        <source>Manage tags</source>
        <translation>Tags verwalten</translation>
    </message>
    <message>
        <source>Remove all tags</source>
        <translation>Alle Tags entfernen</translation>
    </message>
    <message>
        <source>Save email</source>
        <translation>E-Mail speichern</translation>
    </message>
    <message>
        <source>Save emails</source>
        <translation>E-Mails speichern</translation>
    </message>
    <message>
        <source>Redirecting E-mail(s)</source>
        <translation>E-Mails umleiten</translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to redirect them?</source>
        <translation>
            <numerusform>Sie haben %n E-Mail ausgewählt
Möchten Sie sie wirklich umleiten?</numerusform>
            <numerusform>Sie haben %n E-Mails ausgewählt
Möchten Sie sie wirklich umleiten?</numerusform>
        </translation>
    </message>
    <message>
        <source>Recall email?</source>
        <translation>E-Mail zurückrufen?</translation>
    </message>
    <message>
        <source>Are you sure you want to recall the email?
All recipients will have this email deleted.</source>
        <translation>Möchten Sie die E-Mail wirklich zurückrufen?
Sie wird bei allen Empfängern gelöscht.</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
</context>
<context>
    <name>EmailMoveWidget</name>
    <message>
        <source>Remote</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Lokal</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create Mailbox</source>
        <translation>Postfach erstellen</translation>
    </message>
</context>
<context>
    <name>EmailSender</name>
    <message>
        <source>%1 on behalf of %2</source>
        <translation>%1 im Auftrag von %2</translation>
    </message>
</context>
<context>
    <name>EmbeddedModuleCalendarProvider</name>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
</context>
<context>
    <name>EmbeddedModuleCalendarWidget</name>
    <message>
        <source>My Calendar</source>
        <translation>Mein Kalender</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Termin erstellen</translation>
    </message>
</context>
<context>
    <name>ErrorMessageWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>EventAllDayFormDelegate</name>
    <message>
        <source>(No Title)</source>
        <translation>(Ohne Titel)</translation>
    </message>
</context>
<context>
    <name>EventBlockFormDelegate</name>
    <message>
        <source>(No Title)</source>
        <translation>(Ohne Titel)</translation>
    </message>
</context>
<context>
    <name>EventComposerDialog</name>
    <message>
        <source>Local Computer</source>
        <translation>Lokaler Computer</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Dateiablage</translation>
    </message>
    <message>
        <source>Exception of %1 calendar event</source>
        <translation>Ausnahme des Termins %1</translation>
    </message>
    <message>
        <source>Event Composer Error</source>
        <translation>Fehler im Termineditor</translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event Start datetime must be set before event End datetime.</source>
        <translation>Es ist ein Fehler aufgetreten!&lt;br&gt;Der Beginn des Termins muss vor seinem Ende liegen.</translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event recurrence &lt;b&gt;End by&lt;/b&gt; date must be set after event &lt;b&gt;Start&lt;/b&gt; date.</source>
        <translation>Es ist ein Fehler aufgetreten!&lt;br&gt;Das Datum &lt;b&gt;Endet am&lt;/b&gt; der Wiederholung muss nach dem &lt;b&gt;Beginn&lt;/b&gt; des Termins liegen.</translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event recurrence &lt;b&gt;End by&lt;/b&gt; date must be set after event &lt;b&gt;End&lt;/b&gt; date.</source>
        <translation>Es ist ein Fehler aufgetreten!&lt;br&gt;Das Datum &lt;b&gt;Endet am&lt;/b&gt; der Wiederholung muss nach dem &lt;b&gt;Ende&lt;/b&gt; des Termins liegen.</translation>
    </message>
    <message>
        <source>File transfer is still in progress.</source>
        <translation>Die Dateiübertragung läuft noch.</translation>
    </message>
    <message>
        <source>Days of the week not selected by frequency</source>
        <translation>Für die Wiederholung sind keine Wochentage gewählt</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Calendar don`t selected</source>
        <translation>Kein Kalender ausgewählt</translation>
    </message>
    <message>
        <source>Can`t find calendar %1</source>
        <translation>Der Kalender %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Saving changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Publish event and exit?</source>
        <translation>Termin veröffentlichen und schließen?</translation>
    </message>
    <message>
        <source>Pick Time</source>
        <translation>Zeit wählen</translation>
    </message>
    <message>
        <source>Add Conference</source>
        <translation>Konferenz hinzufügen</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>0 min</source>
        <translation>0 Min.</translation>
    </message>
    <message>
        <source>5 min</source>
        <translation>5 Min.</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 Min.</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 Min.</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 Min.</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>3 hours</source>
        <translation>3 Stunden</translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation>4 Stunden</translation>
    </message>
    <message>
        <source>5 hours</source>
        <translation>5 Stunden</translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation>6 Stunden</translation>
    </message>
    <message>
        <source>7 hours</source>
        <translation>7 Stunden</translation>
    </message>
    <message>
        <source>8 hours</source>
        <translation>8 Stunden</translation>
    </message>
    <message>
        <source>12 hours</source>
        <translation>12 Stunden</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 Tage</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 Tage</translation>
    </message>
    <message>
        <source>4 days</source>
        <translation>4 Tage</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 Woche</translation>
    </message>
    <message>
        <source>2 weeks</source>
        <translation>2 Wochen</translation>
    </message>
    <message>
        <source>3 weeks</source>
        <translation>3 Wochen</translation>
    </message>
</context>
<context>
    <name>EventForwardWidget</name>
    <message>
        <source>Forward event</source>
        <translation>Termin weiterleiten</translation>
    </message>
    <message>
        <source>Choose to whom you want to forward the event from the domain book or enter email in the search field.</source>
        <translation>Wählen Sie im Domänenadressbuch, an wen Sie den Termin weiterleiten möchten, oder geben Sie eine E-Mail-Adresse in das Suchfeld ein.</translation>
    </message>
</context>
<context>
    <name>EventLineDelegate</name>
    <message>
        <source>(No Title)</source>
        <translation>(Ohne Titel)</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source> days</source>
        <translation> Tage</translation>
    </message>
</context>
<context>
    <name>EventPreviewFactory</name>
    <message>
        <source>all day</source>
        <translation>ganztägig</translation>
    </message>
</context>
<context>
    <name>EventReplyWidget</name>
    <message>
        <source>Do not send a response</source>
        <translation>Keine Antwort senden</translation>
    </message>
    <message>
        <source>Send the response now</source>
        <translation>Antwort jetzt senden</translation>
    </message>
    <message>
        <source>Response  with comment</source>
        <translation>Mit Kommentar antworten</translation>
    </message>
    <message>
        <source>Propose new time</source>
        <translation>Neue Zeit vorschlagen</translation>
    </message>
</context>
<context>
    <name>EventTextFactory</name>
    <message>
        <source>(Exception)</source>
        <translation>(Ausnahme)</translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation>Priorität:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Attendees:</source>
        <translation>Teilnehmer:</translation>
    </message>
    <message>
        <source>(Optional)</source>
        <translation>(Optional)</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
</context>
<context>
    <name>EventViewDialog</name>
    <message>
        <source>Convert to E-mail</source>
        <translation>In E-Mail umwandeln</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Organizer</source>
        <translation>Organisator</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>(No Title)</source>
        <translation>(Ohne Titel)</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
</context>
<context>
    <name>FeedMessageActions</name>
    <message>
        <source>Message is not found</source>
        <translation>Nachricht nicht gefunden</translation>
    </message>
    <message>
        <source>Chat is not found</source>
        <translation>Chat nicht gefunden</translation>
    </message>
</context>
<context>
    <name>FileDirPathLabel</name>
    <message>
        <source>My Files</source>
        <translation>Meine Dateien</translation>
    </message>
</context>
<context>
    <name>FileInfoForm</name>
    <message>
        <source>&lt; File Preview &gt;</source>
        <translation>&lt; File Preview &gt;</translation>
    </message>
    <message>
        <source>&lt; File Type and Size &gt;</source>
        <translation>&lt; File Type and Size &gt;</translation>
    </message>
    <message>
        <source>Created: </source>
        <translation>Erstellt: </translation>
    </message>
    <message>
        <source>&lt; Date &gt;</source>
        <translation>&lt; Date &gt;</translation>
    </message>
    <message>
        <source>Modified: </source>
        <translation>Geändert: </translation>
    </message>
    <message>
        <source>Directories:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>&lt; Directory Count &gt;</source>
        <translation>&lt; Directory Count &gt;</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Dateien:</translation>
    </message>
    <message>
        <source>&lt; File Count &gt;</source>
        <translation>&lt; File Count &gt;</translation>
    </message>
    <message>
        <source>&lt; File ACL &gt;</source>
        <translation>&lt; File ACL &gt;</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>My Files</source>
        <translation>Meine Dateien</translation>
    </message>
    <message>
        <source>Available only to me</source>
        <translation>Nur für mich verfügbar</translation>
    </message>
    <message>
        <source>Available to %1 user(s)</source>
        <translation>Für %1 Benutzer verfügbar</translation>
    </message>
</context>
<context>
    <name>FileSizeValidator</name>
    <message>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Pfad ist leer</translation>
    </message>
    <message>
        <source>Available size is less than 0</source>
        <translation>Größe ist kleiner als 0</translation>
    </message>
    <message>
        <source>Path is not valid</source>
        <translation>Pfad ist ungültig</translation>
    </message>
    <message>
        <source>No space available</source>
        <translation>Kein Speicherplatz verfügbar</translation>
    </message>
</context>
<context>
    <name>FileTransferHistoryWidget</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Uploaded</source>
        <translation>Hochgeladen</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Heruntergeladen</translation>
    </message>
    <message>
        <source>In&#xa0;Progress</source>
        <translation>In&#xa0;Arbeit</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>File History</source>
        <translation>Dateiverlauf</translation>
    </message>
    <message>
        <source>Hide Completed</source>
        <translation>Abgeschlossene ausblenden</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>File &apos;%1&apos; doesn&apos;t exist!</source>
        <translation>Die Datei „%1“ existiert nicht!</translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos; in folder &apos;%2&apos;.</source>
        <translation>Die Datei „%1“ im Ordner „%2“ konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Couldn&apos;t open folder &apos;%1&apos;.</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>No files have been sent or received yet.</source>
        <translation>Es wurden noch keine Dateien gesendet oder empfangen.</translation>
    </message>
</context>
<context>
    <name>FileTransferWidget</name>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>FileUploadManager</name>
    <message>
        <source>The account is gone.</source>
        <translation>Das Konto existiert nicht mehr.</translation>
    </message>
</context>
<context>
    <name>FileView</name>
    <message>
        <source>&quot;%1&quot; is a program. Do you want to run it?</source>
        <translation>„%1“ ist ein Programm. Möchten Sie es ausführen?</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Keine Dateien</translation>
    </message>
    <message>
        <source>The file could not be saved</source>
        <translation>Die Datei konnte nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>FolderManager</name>
    <message>
        <source>calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>address book</source>
        <translation>Adressbuch</translation>
    </message>
    <message>
        <source>mailbox</source>
        <translation>Postfach</translation>
    </message>
    <message>
        <source>Failed db operation in %1</source>
        <translation>Datenbankoperation fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Failed to read %1 acl rights</source>
        <translation>Die Zugriffsrechte für %1 konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to get %1 list</source>
        <translation>Die Liste (%1) konnte nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Failed to read %1 subscriptions</source>
        <translation>Die Abos (%1) konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to update %1 subscriptions</source>
        <translation>Die Abos (%1) konnten nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>Failed to get %1 subscriptions list</source>
        <translation>Die Abo-Liste (%1) konnte nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Failed to create %1</source>
        <translation>Erstellen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>This name &apos;%1&apos; already exists.</source>
        <translation>Der Name „%1“ existiert bereits.</translation>
    </message>
</context>
<context>
    <name>FolderReader</name>
    <message>
        <source>reopen</source>
        <translation>erneut öffnen</translation>
    </message>
    <message>
        <source>open</source>
        <translation>öffnen</translation>
    </message>
    <message>
        <source>close</source>
        <translation>schließen</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>durchsuchen</translation>
    </message>
    <message>
        <source>sync</source>
        <translation>synchronisieren</translation>
    </message>
    <message>
        <source>Failed to %1 %2</source>
        <translation>Fehler beim Vorgang „%1“: %2</translation>
    </message>
    <message>
        <source>Failed DB operation for %1</source>
        <translation>Datenbankoperation für %1 fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>ForwardMessage</name>
    <message>
        <source>Forwarded from:</source>
        <translation>Weitergeleitet von:</translation>
    </message>
</context>
<context>
    <name>FullParticipantFrame</name>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>To: </source>
        <translation>An: </translation>
    </message>
    <message>
        <source>CC:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <source>BCC:</source>
        <translation>Bcc:</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
</context>
<context>
    <name>GanttUsersList</name>
    <message>
        <source>Optional participants:</source>
        <translation>Optionale Teilnehmer:</translation>
    </message>
    <message>
        <source>Required participants:</source>
        <translation>Erforderliche Teilnehmer:</translation>
    </message>
</context>
<context>
    <name>GeneralSettingsTab</name>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Weltraum</translation>
    </message>
    <message>
        <source>theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>time zone</source>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>high DPI scaling</source>
        <translation>High-DPI-Skalierung</translation>
    </message>
    <message>
        <source>Changing the %1 requires a restart of the application.</source>
        <translation>Die Änderung (%1) wird erst nach einem Neustart der Anwendung wirksam.</translation>
    </message>
    <message>
        <source>Sign in to an account to send feedback with the log files.</source>
        <translation>Melden Sie sich bei einem Konto an, um Feedback mit den Protokolldateien zu senden.</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>High DPI scaling</source>
        <translation>High-DPI-Skalierung</translation>
    </message>
    <message>
        <source>Interface style</source>
        <translation>Oberflächenstil</translation>
    </message>
    <message>
        <source>Holiday look&amp;&amp;feel</source>
        <translation>Festliches Aussehen</translation>
    </message>
    <message>
        <source>Help Developers</source>
        <translation>Entwickler unterstützen</translation>
    </message>
    <message>
        <source>We would love to hear your thoughts, suggestions, questions or any issues you have encountered while using application. Your feedback will help us make application even better. To send a message, please use form below.</source>
        <translation>Wir freuen uns über Ihre Gedanken, Vorschläge, Fragen und über Probleme, auf die Sie bei der Nutzung der Anwendung gestoßen sind. Ihr Feedback hilft uns, die Anwendung noch besser zu machen. Um eine Nachricht zu senden, verwenden Sie bitte das Formular unten.</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
</context>
<context>
    <name>GenericErrorInfo</name>
    <message>
        <source>Error text: &apos;%1&apos;</source>
        <translation>Fehlertext: „%1“</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
</context>
<context>
    <name>GenericUserChatDelegate</name>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n Mitglied</numerusform>
            <numerusform>%n Mitglieder</numerusform>
        </translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
</context>
<context>
    <name>GenitiveCaseMonthName</name>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
</context>
<context>
    <name>GroupChatCreateWidget</name>
    <message>
        <source>Group name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Chat description</source>
        <translation>Chatbeschreibung</translation>
    </message>
</context>
<context>
    <name>GroupChatEditWidget</name>
    <message>
        <source>Group name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Chat description</source>
        <translation>Chatbeschreibung</translation>
    </message>
    <message>
        <source>Upload photo</source>
        <translation>Foto hochladen</translation>
    </message>
    <message>
        <source>Remove photo</source>
        <translation>Foto entfernen</translation>
    </message>
    <message>
        <source>Chat photo size is too large</source>
        <translation>Das Chatbild ist zu groß</translation>
    </message>
</context>
<context>
    <name>GroupChatInviteWidget</name>
    <message>
        <source>Add members</source>
        <translation>Mitglieder hinzufügen</translation>
    </message>
    <message>
        <source>Add by Link</source>
        <translation>Per Link hinzufügen</translation>
    </message>
    <message>
        <source>There is no such contact in your address books.</source>
        <translation>Dieser Kontakt ist in Ihren Adressbüchern nicht vorhanden.</translation>
    </message>
    <message>
        <source>You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation>Sie können einen Chat mit einem Benutzer einer anderen Domain beginnen, wenn die domainübergreifende Kommunikation für beide Domains eingeschaltet ist.</translation>
    </message>
</context>
<context>
    <name>GroupChatPermissionsWidget</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Permissions for members</source>
        <translation>Rechte der Mitglieder</translation>
    </message>
    <message>
        <source>Show previous history</source>
        <translation>Früheren Verlauf zeigen</translation>
    </message>
    <message>
        <source>Message Forwarding</source>
        <translation>Weiterleiten von Nachrichten</translation>
    </message>
    <message>
        <source>Guest Members</source>
        <translation>Gastmitglieder</translation>
    </message>
    <message>
        <source>Send Messages</source>
        <translation>Nachrichten senden</translation>
    </message>
    <message>
        <source>Send Files</source>
        <translation>Dateien senden</translation>
    </message>
    <message>
        <source>Invite Users</source>
        <translation>Benutzer einladen</translation>
    </message>
    <message>
        <source>Edit or Delete Messages</source>
        <translation>Nachrichten bearbeiten oder löschen</translation>
    </message>
    <message>
        <source>Pin Messages</source>
        <translation>Nachrichten anheften</translation>
    </message>
</context>
<context>
    <name>GroupChatViewWidget</name>
    <message>
        <source>Invite</source>
        <translation>Einladen</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Benachrichtigen</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Pending invitations</source>
        <translation>Offene Einladungen</translation>
    </message>
    <message>
        <source>Remove %1 from the group?</source>
        <translation>%1 aus der Gruppe entfernen?</translation>
    </message>
    <message>
        <source>Show More</source>
        <translation>Mehr anzeigen</translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n Mitglied</numerusform>
            <numerusform>%n Mitglieder</numerusform>
        </translation>
    </message>
    <message>
        <source>Group Settings</source>
        <translation>Gruppeneinstellungen</translation>
    </message>
    <message>
        <source>Link Invites</source>
        <translation>Einladungen per Link</translation>
    </message>
    <message>
        <source>Cancel invitation</source>
        <translation>Einladung zurückziehen</translation>
    </message>
    <message>
        <source>%1 could not be removed from the group</source>
        <translation>%1 konnte nicht aus der Gruppe entfernt werden</translation>
    </message>
</context>
<context>
    <name>GroupContactForm</name>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
</context>
<context>
    <name>GroupEditForm</name>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Add user</source>
        <translation>Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>GroupInvitationUrlHandler</name>
    <message>
        <source>Failed to join group</source>
        <translation>Der Gruppe konnte nicht beigetreten werden</translation>
    </message>
</context>
<context>
    <name>GroupPhotoPicker</name>
    <message>
        <source>Select group avatar</source>
        <translation>Gruppenbild wählen</translation>
    </message>
    <message>
        <source>Image files (*.jpg *.jpeg *.png *.webp)</source>
        <translation>Bilddateien (*.jpg *.jpeg *.png *.webp)</translation>
    </message>
</context>
<context>
    <name>GroupPhotoViewerWindow</name>
    <message>
        <source>Save image</source>
        <translation>Bild speichern</translation>
    </message>
</context>
<context>
    <name>GroupViewForm</name>
    <message>
        <source>Delete Group</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>Send email</source>
        <translation>E-Mail senden</translation>
    </message>
    <message>
        <source>Start chat</source>
        <translation>Chat beginnen</translation>
    </message>
</context>
<context>
    <name>HintDetailsSearch</name>
    <message>
        <source>Limited E-mail collection</source>
        <translation>Eingeschränkte E-Mail-Sammlung</translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation>Zu den Einstellungen</translation>
    </message>
    <message>
        <source>Search for E-mails contents will be limited due to %1 E-mails not having their contents saved locally.</source>
        <translation>Die Suche im Inhalt von E-Mails ist eingeschränkt, da der Inhalt von %1 E-Mails nicht lokal gespeichert ist.</translation>
    </message>
</context>
<context>
    <name>HintFolderReader</name>
    <message>
        <source>Limited E-mail collection</source>
        <translation>Eingeschränkte E-Mail-Sammlung</translation>
    </message>
    <message>
        <source>In order for us to get you to do things faster, we&apos;re saving basic E-mail information for most of your mail collection. However, for the E-mails received or sent during the last month we&apos;re saving their complete contents.
You can change this behaviour in the Settings.</source>
        <translation>Damit Sie schneller arbeiten können, speichern wir für den Großteil Ihrer E-Mails nur die wichtigsten Angaben. Für E-Mails, die Sie im letzten Monat empfangen oder gesendet haben, speichern wir den vollständigen Inhalt.
Sie können dies in den Einstellungen ändern.</translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation>Zu den Einstellungen</translation>
    </message>
</context>
<context>
    <name>HintSettingsWidget</name>
    <message>
        <source>Attention!</source>
        <translation>Achtung!</translation>
    </message>
    <message>
        <source>Values of your settings by default correspond to the default values set on the server. If you wish to set your own values, please click on the Cloud icon and set a value.</source>
        <translation>Ihre Einstellungen entsprechen standardmäßig den Vorgaben des Servers. Um eigene Werte festzulegen, klicken Sie auf das Wolkensymbol und geben Sie einen Wert ein.</translation>
    </message>
    <message>
        <source>This value corresponds to default server value.</source>
        <translation>Dieser Wert entspricht der Vorgabe des Servers.</translation>
    </message>
    <message>
        <source>You can change this value.</source>
        <translation>Sie können diesen Wert ändern.</translation>
    </message>
</context>
<context>
    <name>HintWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>I understand</source>
        <translation>Verstanden</translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>Failed DB operation with chat history</source>
        <translation>Datenbankoperation des Chatverlaufs fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to read chat history</source>
        <translation>Der Chatverlauf konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>HistoryWidget</name>
    <message>
        <source>History of calls</source>
        <translation>Anrufverlauf</translation>
    </message>
    <message>
        <source>AudioCall</source>
        <translation>Sprachanruf</translation>
    </message>
    <message>
        <source>VideoCall</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>All calls</source>
        <translation>Alle Anrufe</translation>
    </message>
    <message>
        <source>Missed calls</source>
        <translation>Verpasste Anrufe</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Ausgehend</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Eingehend</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>Search Call History</source>
        <translation>Anrufverlauf durchsuchen</translation>
    </message>
    <message>
        <source>Create contact</source>
        <translation>Kontakt anlegen</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Zu Kontakt hinzufügen</translation>
    </message>
    <message>
        <source>Audio call</source>
        <translation>Sprachanruf</translation>
    </message>
    <message>
        <source>Video call</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>Failed to preview contact</source>
        <translation>Der Kontakt konnte nicht angezeigt werden</translation>
    </message>
    <message>
        <source>Default contact box doesn&apos;t exist. Please, check your Contacts settings.</source>
        <translation>Das Standard-Adressbuch existiert nicht. Bitte prüfen Sie Ihre Kontakteinstellungen.</translation>
    </message>
    <message>
        <source>Create new contact</source>
        <translation>Neuen Kontakt anlegen</translation>
    </message>
    <message>
        <source>This user is not in your contact list. Create new contact?</source>
        <translation>Diese Person ist nicht in Ihren Kontakten. Einen neuen Kontakt anlegen?</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Anlegen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HomeSettingsTab</name>
    <message>
        <source>Use your own address instead of the server&apos;s</source>
        <translation>Eigene Adresse statt der des Servers verwenden</translation>
    </message>
    <message>
        <source>Home window</source>
        <translation>Startfenster</translation>
    </message>
    <message>
        <source>Show in home window</source>
        <translation>Im Startfenster anzeigen</translation>
    </message>
    <message>
        <source>Select start window image</source>
        <translation>Bild für das Startfenster wählen</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.jpe,*.bmp)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.jpe,*.bmp)</translation>
    </message>
</context>
<context>
    <name>HomeWidget</name>
    <message>
        <source>The start page is not available</source>
        <translation>Die Startseite ist nicht verfügbar</translation>
    </message>
    <message>
        <source>%1 could not be loaded. Mail and the other modules work as usual.</source>
        <translation>%1 konnte nicht geladen werden. E-Mail und die anderen Module funktionieren wie gewohnt.</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>HotkeysGlobalInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>E-mail Management</source>
        <translation>E-Mail-Verwaltung</translation>
    </message>
    <message>
        <source>Writing E-mail</source>
        <translation>E-Mail schreiben</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Dateiablage</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Create New Item</source>
        <translation>Neues Element erstellen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>HotkeysInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>List of available Hotkeys</source>
        <translation>Liste der verfügbaren Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>HttpFileDownloader</name>
    <message>
        <source>The transfer timed out</source>
        <translation>Zeitüberschreitung bei der Übertragung</translation>
    </message>
    <message>
        <source>The file name is empty</source>
        <translation>Der Dateiname ist leer</translation>
    </message>
    <message>
        <source>The folder does not exist</source>
        <translation>Der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>The file size is not valid</source>
        <translation>Die Dateigröße ist ungültig</translation>
    </message>
    <message>
        <source>No space available</source>
        <translation>Kein Speicherplatz verfügbar</translation>
    </message>
    <message>
        <source>Unable to save file to %1. Error text: %2.</source>
        <translation>Die Datei kann nicht unter %1 gespeichert werden. Fehlertext: %2.</translation>
    </message>
    <message>
        <source>Can`t open file %1 to write</source>
        <translation>Die Datei %1 kann nicht zum Schreiben geöffnet werden</translation>
    </message>
    <message>
        <source>The server sent a different part of the file</source>
        <translation>Der Server hat einen anderen Teil der Datei gesendet</translation>
    </message>
    <message>
        <source>Write to %1 failed: %2</source>
        <translation>Schreiben nach %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1 bytes of the file did not arrive</source>
        <translation>%1 Bytes der Datei sind nicht angekommen</translation>
    </message>
    <message>
        <source>Cannot replace %1</source>
        <translation>%1 kann nicht ersetzt werden</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2</source>
        <translation>%1 kann nicht in %2 umbenannt werden</translation>
    </message>
    <message>
        <source>Error parsing the response from %1</source>
        <translation>Fehler beim Lesen der Antwort von %1</translation>
    </message>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation>Fehler beim Übertragen von %1 – Antwort des Servers: %2</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>Verbindung geschlossen</translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation>Download fehlgeschlagen: %1.</translation>
    </message>
</context>
<context>
    <name>HttpFileDownloaderBuffered</name>
    <message>
        <source>%1 bytes of the file did not arrive</source>
        <translation>%1 Bytes der Datei sind nicht angekommen</translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation>Download fehlgeschlagen: %1.</translation>
    </message>
</context>
<context>
    <name>IcsFileReader</name>
    <message>
        <source>The file cannot be opened: %1</source>
        <translation>Die Datei kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB.</source>
        <translation>Die Datei ist größer als %1 MB.</translation>
    </message>
    <message>
        <source>The file holds no calendar.</source>
        <translation>Die Datei enthält keinen Kalender.</translation>
    </message>
</context>
<context>
    <name>IdentitiesModel</name>
    <message>
        <source>Invalid identity. Try another name or email.</source>
        <translation>Ungültige Identität. Versuchen Sie einen anderen Namen oder eine andere E-Mail-Adresse.</translation>
    </message>
</context>
<context>
    <name>IdentitiesWidget</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Identities</source>
        <translation>Identitäten</translation>
    </message>
</context>
<context>
    <name>ImageCropWidget</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
</context>
<context>
    <name>ImagePage</name>
    <message>
        <source>Failed to display an image</source>
        <translation>Das Bild kann nicht angezeigt werden</translation>
    </message>
</context>
<context>
    <name>ImagePreview</name>
    <message>
        <source>Picture unavailable</source>
        <translation>Bild nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>ImageView</name>
    <message>
        <source>No Photos</source>
        <translation>Keine Fotos</translation>
    </message>
</context>
<context>
    <name>IncomingCallDialog</name>
    <message>
        <source>Incoming Call</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>invites to talk...</source>
        <translation>lädt zum Gespräch ein …</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Accept with video</source>
        <translation>Mit Video annehmen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>invites to a video call...</source>
        <translation>lädt zu einem Videoanruf ein …</translation>
    </message>
</context>
<context>
    <name>InputWidget</name>
    <message>
        <source>Write a message...</source>
        <translation>Nachricht schreiben...</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Lokaler Computer</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Dateiablage</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anhängen</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>You cannot send messages</source>
        <translation>Sie können keine Nachrichten senden</translation>
    </message>
    <message>
        <source>Editing...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>It is not possible to attach file with size of 0</source>
        <translation>Eine Datei der Größe 0 kann nicht angehängt werden</translation>
    </message>
    <message>
        <source>The size of file can’t exceed %1</source>
        <translation>Die Datei darf nicht größer als %1 sein</translation>
    </message>
    <message>
        <source>Only files can be attached</source>
        <translation>Nur Dateien können angehängt werden</translation>
    </message>
</context>
<context>
    <name>InsertLinkWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Text to display</source>
        <translation>Angezeigter Text</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>InvitationTabWidget</name>
    <message>
        <source>%1 invites you to join %2</source>
        <translation>%1 lädt Sie ein, %2 beizutreten</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
</context>
<context>
    <name>InviteLinkViewWidget</name>
    <message>
        <source>Loading invitation information...</source>
        <translation>Einladung wird geladen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>You have been invited to a group</source>
        <translation>Sie wurden in eine Gruppe eingeladen</translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n Mitglied</numerusform>
            <numerusform>%n Mitglieder</numerusform>
        </translation>
    </message>
    <message>
        <source>You&apos;re a member of this group</source>
        <translation>Sie sind Mitglied dieser Gruppe</translation>
    </message>
    <message>
        <source>Open Group</source>
        <translation>Gruppe öffnen</translation>
    </message>
    <message>
        <source>Invitation is invalid</source>
        <translation>Die Einladung ist ungültig</translation>
    </message>
    <message>
        <source>Invitation may be expired, deleted or you do not have permissions to use it.</source>
        <translation>Die Einladung ist vielleicht abgelaufen oder gelöscht, oder Sie dürfen sie nicht verwenden.</translation>
    </message>
    <message>
        <source>Foreign domains are not supported</source>
        <translation>Fremde Domains werden nicht unterstützt</translation>
    </message>
    <message>
        <source>It is not possible to join a group of another domain yet. Please contact your local administrator.</source>
        <translation>Einer Gruppe einer anderen Domain kann noch nicht beigetreten werden. Wenden Sie sich bitte an Ihren Administrator.</translation>
    </message>
    <message>
        <source>Unknown Error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Application failed to get group information due to unknown error</source>
        <translation>Die Angaben zur Gruppe konnten wegen eines unbekannten Fehlers nicht abgerufen werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>InviteLinkWidget</name>
    <message>
        <source>Invite links</source>
        <translation>Einladungslinks</translation>
    </message>
    <message>
        <source>Create invitation link for this group. Then you can send it to everyone you want to invite</source>
        <translation>Erstellen Sie einen Einladungslink für diese Gruppe. Dann können Sie ihn allen senden, die Sie einladen möchten</translation>
    </message>
    <message>
        <source>Add Link</source>
        <translation>Link hinzufügen</translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation>Link kopiert</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>Kestrune::Calendars::CalendarReader</name>
    <message>
        <source>Failed to load event</source>
        <translation>Der Termin konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the event was removed on another device.</source>
        <translation>%1: Diese Änderung wurde nicht gesendet (%2); der Termin wurde auf einem anderen Gerät entfernt.</translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation>%1: Diese Änderung wurde nicht gesendet (%2); die Fassung eines anderen Geräts bleibt erhalten (%3).</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Auf einem anderen Gerät entfernt</translation>
    </message>
    <message>
        <source>%1: this cancel was not carried out; the version of another device is kept (%2).</source>
        <translation>%1: Die Absage wurde nicht ausgeführt; die Fassung eines anderen Geräts bleibt erhalten (%2).</translation>
    </message>
</context>
<context>
    <name>Kestrune::Calendars::EventCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>Kestrune::Environment::XIMSSAgent</name>
    <message>
        <source>Failed to change password</source>
        <translation>Das Passwort konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>Failed to update session info</source>
        <translation>Die Sitzungsdaten konnten nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>Failed to get session info</source>
        <translation>Die Sitzungsdaten konnten nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Failed to finish session</source>
        <translation>Die Sitzung konnte nicht beendet werden</translation>
    </message>
</context>
<context>
    <name>Kestrune::Mail::MailSettings</name>
    <message>
        <source>Mark for removal</source>
        <translation>Zum Löschen markieren</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Delete completely</source>
        <translation>Endgültig löschen</translation>
    </message>
</context>
<context>
    <name>LeaveConferenceWidget</name>
    <message>
        <source>Leave the conference?</source>
        <translation>Die Konferenz verlassen?</translation>
    </message>
    <message>
        <source>Finish the conference</source>
        <translation>Die Konferenz beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
</context>
<context>
    <name>LibUi::PopupMenu</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy Link Location</source>
        <translation>Linkadresse kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>LimitedParticipantFrame</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>CC:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <source>BCC:</source>
        <translation>Bcc:</translation>
    </message>
    <message>
        <source>and %1 more...</source>
        <translation>und %1 weitere...</translation>
    </message>
</context>
<context>
    <name>LinkContextMenu</name>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Open link</source>
        <translation>Link öffnen</translation>
    </message>
</context>
<context>
    <name>LinkView</name>
    <message>
        <source>No Links</source>
        <translation>Keine Links</translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation>Zur Nachricht</translation>
    </message>
</context>
<context>
    <name>LoadingForm</name>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
</context>
<context>
    <name>LocalAddressBook</name>
    <message>
        <source>Failed to update local address_book</source>
        <translation>Das lokale Adressbuch konnte nicht aktualisiert werden</translation>
    </message>
</context>
<context>
    <name>MailAttachSizeComboBox</name>
    <message>
        <source>No limit</source>
        <translation>Keine Begrenzung</translation>
    </message>
</context>
<context>
    <name>MailManager</name>
    <message>
        <source>The mail store is damaged</source>
        <translation>Der E-Mail-Speicher ist beschädigt</translation>
    </message>
    <message>
        <source>It could not be replaced, so mail works without a local copy until the file %1 is removed.</source>
        <translation>Er konnte nicht ersetzt werden; E-Mail arbeitet daher ohne lokale Kopie, bis die Datei %1 entfernt wird.</translation>
    </message>
    <message numerus="yes">
        <source>%n queued change(s) were kept and will be sent.</source>
        <translation>
            <numerusform>%n ausstehende Änderung wurde behalten und wird gesendet.</numerusform>
            <numerusform>%n ausstehende Änderungen wurden behalten und werden gesendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>No queued change could be read from it.</source>
        <translation>Es konnte keine ausstehende Änderung daraus gelesen werden.</translation>
    </message>
    <message>
        <source>The mail store was damaged</source>
        <translation>Der E-Mail-Speicher war beschädigt</translation>
    </message>
    <message>
        <source>It was kept as %1 and a new one is filled from the server. %2</source>
        <translation>Er wurde als %1 aufbewahrt, und ein neuer wird vom Server gefüllt. %2</translation>
    </message>
    <message>
        <source>Failed to create default mailbox</source>
        <translation>Das Standardpostfach konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to get mailbox storage info</source>
        <translation>Die Speicherbelegung des Postfachs konnte nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Failed to clean mailbox</source>
        <translation>Das Postfach konnte nicht geleert werden</translation>
    </message>
</context>
<context>
    <name>MailPrinterDialog</name>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>CC</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>BCC</source>
        <translation>Bcc</translation>
    </message>
</context>
<context>
    <name>MailRedirectSelectorDialog</name>
    <message>
        <source>Redirect Email</source>
        <translation>E-Mail umleiten</translation>
    </message>
    <message>
        <source>Select contacts</source>
        <translation>Kontakte auswählen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MailRowParts</name>
    <message>
        <source>No Sender specified</source>
        <translation>Kein Absender angegeben</translation>
    </message>
    <message>
        <source>No Recipient specified</source>
        <translation>Kein Empfänger angegeben</translation>
    </message>
    <message>
        <source>No Subject specified</source>
        <translation>Kein Betreff angegeben</translation>
    </message>
</context>
<context>
    <name>MailRuleActionForm</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>MailRuleCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>MailRuleConditionForm</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>MailRuleEditorDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Bedingung</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Mail Rule</source>
        <translation>E-Mail-Regel</translation>
    </message>
    <message>
        <source>Please enter the name of the mail rule</source>
        <translation>Bitte geben Sie den Namen der E-Mail-Regel ein</translation>
    </message>
</context>
<context>
    <name>MailRuleManager</name>
    <message>
        <source>Failed to get mail rules</source>
        <translation>Die E-Mail-Regeln konnten nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
    <message>
        <source>%1: this change was not sent; the rule was changed on another device and its version is kept.</source>
        <translation>%1: Diese Änderung wurde nicht gesendet; die Regel wurde auf einem anderen Gerät geändert, deren Fassung bleibt erhalten.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the rule was renamed to %2 on another device and is kept.</source>
        <translation>%1: Das Löschen wurde nicht ausgeführt; die Regel wurde auf einem anderen Gerät in %2 umbenannt und bleibt erhalten.</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Auf einem anderen Gerät entfernt</translation>
    </message>
    <message>
        <source>%1: this change was not sent; the rule was removed on another device.</source>
        <translation>%1: Diese Änderung wurde nicht gesendet; die Regel wurde auf einem anderen Gerät entfernt.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the rule was changed on another device and its version is kept.</source>
        <translation>%1: Das Löschen wurde nicht ausgeführt; die Regel wurde auf einem anderen Gerät geändert, deren Fassung bleibt erhalten.</translation>
    </message>
</context>
<context>
    <name>MailRuleShort</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Höchste</translation>
    </message>
</context>
<context>
    <name>MailRulesTab</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>This account has no Mail Rules set</source>
        <translation>Für dieses Konto sind keine E-Mail-Regeln festgelegt</translation>
    </message>
    <message>
        <source>Mail Rules help get rid of unwanted messages, notice important ones and separate them in different Mailboxes.</source>
        <translation>E-Mail-Regeln helfen, unerwünschte Nachrichten loszuwerden, wichtige zu bemerken und sie auf verschiedene Postfächer zu verteilen.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>Mail Rule</source>
        <translation>E-Mail-Regel</translation>
    </message>
    <message>
        <source>Mail rule with the name &quot;%1&quot; already exists. Please try another name</source>
        <translation>Eine E-Mail-Regel mit dem Namen „%1“ existiert bereits. Bitte wählen Sie einen anderen Namen</translation>
    </message>
    <message>
        <source>Mail Rules</source>
        <translation>E-Mail-Regeln</translation>
    </message>
</context>
<context>
    <name>MailSearchWidget</name>
    <message>
        <source>Search Mails</source>
        <translation>E-Mails suchen</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>Überall</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
</context>
<context>
    <name>MailSettingsTab</name>
    <message>
        <source>Default mailboxes</source>
        <translation>Standardpostfächer</translation>
    </message>
    <message>
        <source>Automatic Actions</source>
        <translation>Automatische Aktionen</translation>
    </message>
    <message>
        <source>Removing mails</source>
        <translation>Löschen von E-Mails</translation>
    </message>
    <message>
        <source>Attachment settings</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Configure data loading</source>
        <translation>Laden der Daten</translation>
    </message>
    <message>
        <source>Sent mails</source>
        <translation>Gesendete E-Mails</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>Entwürfe</translation>
    </message>
    <message>
        <source>Spam</source>
        <translation>Spam</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Mark E-mails as read</source>
        <translation>E-Mails als gelesen markieren</translation>
    </message>
    <message>
        <source>Forward messages inline</source>
        <translation>Nachrichten eingebettet weiterleiten</translation>
    </message>
    <message>
        <source>Automatically notify when read</source>
        <translation>Automatisch Lesebestätigung senden</translation>
    </message>
    <message>
        <source>Automatically notify when delivered</source>
        <translation>Automatisch Zustellbestätigung senden</translation>
    </message>
    <message>
        <source>Sign all E-mails</source>
        <translation>Alle E-Mails signieren</translation>
    </message>
    <message>
        <source>Save every</source>
        <translation>Speichern alle</translation>
    </message>
    <message>
        <source>Removal method</source>
        <translation>Löschmethode</translation>
    </message>
    <message>
        <source>Limit size</source>
        <translation>Größe begrenzen</translation>
    </message>
    <message>
        <source>Show attached images</source>
        <translation>Angehängte Bilder anzeigen</translation>
    </message>
    <message>
        <source>Download mail from server</source>
        <translation>E-Mails vom Server laden</translation>
    </message>
    <message>
        <source>Mark as read when replying or forwarding</source>
        <translation>Beim Antworten oder Weiterleiten als gelesen markieren</translation>
    </message>
    <message>
        <source>This type of deleting doesn’t influence on local mails. Local mails will be deleted permanently.</source>
        <translation>Diese Art des Löschens gilt nicht für lokale E-Mails. Lokale E-Mails werden endgültig gelöscht.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>for the last month</source>
        <translation>für den letzten Monat</translation>
    </message>
    <message>
        <source>for the last 3 months</source>
        <translation>für die letzten 3 Monate</translation>
    </message>
    <message>
        <source>for the last 6 months</source>
        <translation>für die letzten 6 Monate</translation>
    </message>
    <message>
        <source>for the last year</source>
        <translation>für das letzte Jahr</translation>
    </message>
    <message>
        <source>all emails</source>
        <translation>alle E-Mails</translation>
    </message>
    <message>
        <source>nothing will be downloaded</source>
        <translation>es wird nichts geladen</translation>
    </message>
    <message>
        <source>%1 emails details will be downloaded</source>
        <translation>Details von %1 E-Mails werden geladen</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
</context>
<context>
    <name>MailTableModel</name>
    <message>
        <source>Unread</source>
        <translation>Ungelesen</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>wird geladen...</translation>
    </message>
    <message>
        <source>No Sender specified</source>
        <translation>Kein Absender angegeben</translation>
    </message>
    <message>
        <source>No Recipient specified</source>
        <translation>Kein Empfänger angegeben</translation>
    </message>
    <message>
        <source>No Subject specified</source>
        <translation>Kein Betreff angegeben</translation>
    </message>
</context>
<context>
    <name>MailViewForm</name>
    <message>
        <source>&lt;span style=&quot;font-weight: 700&quot;&gt;Attention.&lt;/span&gt; This E-mail involves addresses outside your domain. Be careful with its links and attachments.</source>
        <translation>&lt;span style=&quot;font-weight: 700&quot;&gt;Achtung.&lt;/span&gt; An dieser E-Mail sind Adressen außerhalb Ihrer Domäne beteiligt. Seien Sie vorsichtig mit Links und Anhängen.</translation>
    </message>
    <message numerus="yes">
        <source>%n more part(s) of this message are not shown.</source>
        <translation>
            <numerusform>%n weiterer Teil dieser Nachricht wird nicht angezeigt.</numerusform>
            <numerusform>%n weitere Teile dieser Nachricht werden nicht angezeigt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Signiert</translation>
    </message>
    <message>
        <source>Signed by %1</source>
        <translation>Signiert von %1</translation>
    </message>
    <message>
        <source>Signature not valid</source>
        <translation>Signatur ungültig</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>Verschlüsselt</translation>
    </message>
    <message>
        <source>E-mail is being downloaded...</source>
        <translation>E-Mail wird heruntergeladen...</translation>
    </message>
    <message>
        <source>The server returned it still encrypted: no private key on the server opens it.</source>
        <translation>Der Server hat sie noch verschlüsselt zurückgegeben: Kein privater Schlüssel auf dem Server öffnet sie.</translation>
    </message>
    <message>
        <source>This message could not be decrypted. %1</source>
        <translation>Diese Nachricht konnte nicht entschlüsselt werden. %1</translation>
    </message>
    <message>
        <source>This message is encrypted and could not be decrypted.</source>
        <translation>Diese Nachricht ist verschlüsselt und konnte nicht entschlüsselt werden.</translation>
    </message>
</context>
<context>
    <name>MailWidget</name>
    <message>
        <source>No E-mail selected</source>
        <translation>Keine E-Mail ausgewählt</translation>
    </message>
    <message>
        <source>E-mail Management</source>
        <translation>E-Mail-Verwaltung</translation>
    </message>
    <message>
        <source>Writing E-mail</source>
        <translation>E-Mail schreiben</translation>
    </message>
    <message>
        <source>Open Email...</source>
        <translation>E-Mail öffnen...</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Calculating available storage space...</source>
        <translation>Freier Speicherplatz wird berechnet...</translation>
    </message>
    <message>
        <source>Save as Draft</source>
        <translation>Als Entwurf speichern</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Attach File</source>
        <translation>Datei anhängen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Selecting data...</source>
        <translation>Daten werden gelesen...</translation>
    </message>
    <message numerus="yes">
        <source>Downloaded %1 out of %n E-mail(s)</source>
        <translation>
            <numerusform>%1 von %n E-Mail heruntergeladen</numerusform>
            <numerusform>%1 von %n E-Mails heruntergeladen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Displaying %1 of %n E-mails</source>
        <translation>
            <numerusform>%1 von %n E-Mail angezeigt</numerusform>
            <numerusform>%1 von %n E-Mails angezeigt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Filtered %1 out of %n E-mails</source>
        <translation>
            <numerusform>%1 von %n E-Mail gefiltert</numerusform>
            <numerusform>%1 von %n E-Mails gefiltert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %1 out of %n E-mails</source>
        <translation>
            <numerusform>%1 von %n E-Mail gefunden</numerusform>
            <numerusform>%1 von %n E-Mails gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Displaying %n E-mails</source>
        <translation>
            <numerusform>%n E-Mail angezeigt</numerusform>
            <numerusform>%n E-Mails angezeigt</numerusform>
        </translation>
    </message>
    <message>
        <source>Open email</source>
        <translation>E-Mail öffnen</translation>
    </message>
    <message>
        <source>Email files (*.eml)</source>
        <translation>E-Mail-Dateien (*.eml)</translation>
    </message>
    <message>
        <source>The link asks to attach these files from this computer to the new message:

%1

Attach them?</source>
        <translation>Der Link möchte diese Dateien von diesem Computer an die neue Nachricht anhängen:

%1

Anhängen?</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Dateien anhängen</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation>Allen antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Extra menu</source>
        <translation>Weitere Aktionen</translation>
    </message>
    <message>
        <source>Filter by attachment</source>
        <translation>Nach Anhang filtern</translation>
    </message>
    <message>
        <source>Filter by unseen</source>
        <translation>Nach ungelesen filtern</translation>
    </message>
    <message>
        <source>Filter by favorite</source>
        <translation>Nach Favoriten filtern</translation>
    </message>
    <message>
        <source>Filter by priority</source>
        <translation>Nach Priorität filtern</translation>
    </message>
    <message>
        <source>Filter by calendar invitations</source>
        <translation>Nach Einladungen filtern</translation>
    </message>
    <message>
        <source>Search Mails</source>
        <translation>E-Mails suchen</translation>
    </message>
</context>
<context>
    <name>MailWriterWidget</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Include Attachments</source>
        <translation>Anhänge einschließen</translation>
    </message>
    <message>
        <source>Secure</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Benachrichtigung</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Save draft</source>
        <translation>Entwurf speichern</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Dateien anhängen</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Wird gesendet…</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Cc/Bcc</source>
        <translation>Cc/Bcc</translation>
    </message>
    <message>
        <source>Add carbon copy to email</source>
        <translation>Kopie hinzufügen</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Bcc:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Maerlune</source>
        <translation>Maerlune</translation>
    </message>
    <message>
        <source>This option is disabled because no certificates are installed.</source>
        <translation>Diese Option ist deaktiviert, da keine Zertifikate installiert sind.</translation>
    </message>
    <message>
        <source>Choose from contacts</source>
        <translation>Aus Kontakten wählen</translation>
    </message>
    <message>
        <source>Encrypt the email</source>
        <translation>E-Mail verschlüsseln</translation>
    </message>
    <message>
        <source>Sign the email</source>
        <translation>E-Mail signieren</translation>
    </message>
    <message>
        <source>Delivery Notification</source>
        <translation>Zustellbestätigung</translation>
    </message>
    <message>
        <source>Read Notification</source>
        <translation>Lesebestätigung</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Lokaler Computer</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Dateiablage</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Attachment errors</source>
        <translation>Fehler bei Anhängen</translation>
    </message>
    <message>
        <source>Some attachments were attached with an error. Remove it?</source>
        <translation>Einige Anhänge wurden fehlerhaft angehängt. Entfernen?</translation>
    </message>
    <message>
        <source>Ongoing file upload</source>
        <translation>Hochladen läuft</translation>
    </message>
    <message>
        <source>Some files are yet to upload. Please wait until they&apos;re finished uploading and try again.</source>
        <translation>Einige Dateien werden noch hochgeladen. Bitte warten Sie, bis das Hochladen abgeschlossen ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>No recipient specified</source>
        <translation>Kein Empfänger angegeben</translation>
    </message>
    <message>
        <source>You need to specify recipient before sending Email.</source>
        <translation>Vor dem Senden müssen Sie einen Empfänger angeben.</translation>
    </message>
    <message>
        <source>Empty Email subject</source>
        <translation>Leerer Betreff</translation>
    </message>
    <message>
        <source>Do you really want to send this Email without a subject?</source>
        <translation>Möchten Sie diese E-Mail wirklich ohne Betreff senden?</translation>
    </message>
    <message>
        <source>Send As Is</source>
        <translation>Trotzdem senden</translation>
    </message>
    <message>
        <source>Don&apos;t Send</source>
        <translation>Nicht senden</translation>
    </message>
    <message>
        <source>Certificate is missing</source>
        <translation>Zertifikat fehlt</translation>
    </message>
    <message>
        <source>Private Certificate required to sign E-mails is missing. Did you forget to download it?</source>
        <translation>Das private Zertifikat zum Signieren von E-Mails fehlt. Haben Sie vergessen, es herunterzuladen?</translation>
    </message>
    <message>
        <source>Removing draft</source>
        <translation>Entwurf löschen</translation>
    </message>
    <message>
        <source>Do you want to delete the draft after submitting?</source>
        <translation>Möchten Sie den Entwurf nach dem Senden löschen?</translation>
    </message>
    <message>
        <source>Keep draft</source>
        <translation>Entwurf behalten</translation>
    </message>
    <message>
        <source>Delete draft</source>
        <translation>Entwurf löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Invalid recipient</source>
        <translation>Ungültiger Empfänger</translation>
    </message>
    <message>
        <source>These recipients are not valid E-mail addresses:
%1

Correct or remove them before sending.</source>
        <translation>Diese Empfänger sind keine gültigen E-Mail-Adressen:
%1

Korrigieren oder entfernen Sie sie vor dem Senden.</translation>
    </message>
    <message>
        <source>Scheduled delivery</source>
        <translation>Geplante Zustellung</translation>
    </message>
    <message>
        <source>The scheduled delivery time %1 has already passed. Choose a later time or switch scheduling off.</source>
        <translation>Der geplante Zustellzeitpunkt %1 ist bereits vorbei. Wählen Sie einen späteren Zeitpunkt oder schalten Sie die Planung aus.</translation>
    </message>
    <message>
        <source>Attachment size limit</source>
        <translation>Größenbeschränkung für Anhänge</translation>
    </message>
    <message>
        <source>Exceeded attachment size limit (%1Мб), files will be sent as links.</source>
        <translation>Die Größe der Anhänge überschreitet das Limit (%1 MB), die Dateien werden als Links gesendet.</translation>
    </message>
    <message>
        <source>The E-mail was not sent: the account&apos;s mail service is not available.</source>
        <translation>Die E-Mail wurde nicht gesendet: Der E-Mail-Dienst des Kontos ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The E-mail was not sent: it could not be stored in the folder &quot;%1&quot;. It stays here until it is sent or saved.</source>
        <translation>Die E-Mail wurde nicht gesendet: Sie konnte nicht im Ordner „%1“ abgelegt werden. Sie bleibt hier, bis sie gesendet oder gespeichert wird.</translation>
    </message>
    <message>
        <source>The draft was not saved: the account&apos;s mail service is not available.</source>
        <translation>Der Entwurf wurde nicht gespeichert: Der E-Mail-Dienst des Kontos ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The draft was not saved: it could not be stored in the folder &quot;%1&quot;.</source>
        <translation>Der Entwurf wurde nicht gespeichert: Er konnte nicht im Ordner „%1“ abgelegt werden.</translation>
    </message>
    <message>
        <source>The draft was not saved: the local mail store refused it (%1).</source>
        <translation>Der Entwurf wurde nicht gespeichert: Der lokale E-Mail-Speicher hat ihn abgelehnt (%1).</translation>
    </message>
    <message>
        <source>Some files are yet to upload. Abort the process?</source>
        <translation>Einige Dateien werden noch hochgeladen. Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>Saving changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Save email changes and exit?</source>
        <translation>Änderungen an der E-Mail speichern und schließen?</translation>
    </message>
</context>
<context>
    <name>MailWriterWidgetController</name>
    <message>
        <source>Saving changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message numerus="yes">
        <source>Save all %n email(s) changes and exit?</source>
        <translation>
            <numerusform>Änderungen an %n E-Mail speichern und schließen?</numerusform>
            <numerusform>Änderungen an allen %n E-Mails speichern und schließen?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MailboxCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>MailboxCreateRenameDialog</name>
    <message>
        <source>Creating new Mailbox</source>
        <translation>Neues Postfach</translation>
    </message>
    <message>
        <source>Renaming %1 mailbox</source>
        <translation>Postfach %1 umbenennen</translation>
    </message>
    <message>
        <source>Renaming Mailbox</source>
        <translation>Postfach umbenennen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Parent Mailbox</source>
        <translation>Übergeordnetes Postfach</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MailboxItemModel</name>
    <message>
        <source>Server Mailboxes</source>
        <translation>Serverpostfächer</translation>
    </message>
</context>
<context>
    <name>MailboxOperations</name>
    <message>
        <source>New Mailbox...</source>
        <translation>Neues Postfach...</translation>
    </message>
    <message>
        <source>Rename Mailbox...</source>
        <translation>Postfach umbenennen...</translation>
    </message>
    <message>
        <source>Share Mailbox...</source>
        <translation>Postfach freigeben...</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Abo beenden</translation>
    </message>
    <message>
        <source>Move folder</source>
        <translation>Ordner verschieben</translation>
    </message>
    <message>
        <source>Move inside server...</source>
        <translation>Auf dem Server verschieben...</translation>
    </message>
    <message>
        <source>Archive to local...</source>
        <translation>Lokal archivieren...</translation>
    </message>
    <message>
        <source>Read all mails...</source>
        <translation>Alle als gelesen markieren...</translation>
    </message>
    <message>
        <source>Purge deleted E-mails...</source>
        <translation>Gelöschte E-Mails bereinigen...</translation>
    </message>
    <message>
        <source>Empty Mailbox...</source>
        <translation>Postfach leeren...</translation>
    </message>
    <message>
        <source>Delete Mailbox...</source>
        <translation>Postfach löschen...</translation>
    </message>
    <message>
        <source>It is not possible to rename Mailbox while offline.</source>
        <translation>Ohne Verbindung kann das Postfach nicht umbenannt werden.</translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation>Abo ändern...</translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation>Abo des Benutzers beenden</translation>
    </message>
    <message>
        <source>Remove Mailbox</source>
        <translation>Postfach entfernen</translation>
    </message>
    <message>
        <source>Move to server...</source>
        <translation>Auf den Server verschieben...</translation>
    </message>
    <message>
        <source>Move inside local...</source>
        <translation>Lokal verschieben...</translation>
    </message>
    <message>
        <source>Copy to server</source>
        <translation>Auf den Server kopieren</translation>
    </message>
    <message>
        <source>Subscribe to Mailbox...</source>
        <translation>Postfach abonnieren...</translation>
    </message>
    <message>
        <source>Import PST archive...</source>
        <translation>PST-Archiv importieren...</translation>
    </message>
    <message>
        <source>Please select Mailbox.</source>
        <translation>Bitte wählen Sie ein Postfach.</translation>
    </message>
    <message>
        <source>Removing mailbox</source>
        <translation>Postfach löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 Mailbox? It will also delete all nested Mailboxes and all Emails in them. This action is permanent!</source>
        <translation>Möchten Sie das Postfach %1 wirklich löschen? Dabei werden auch alle untergeordneten Postfächer und alle E-Mails darin gelöscht. Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Removing Mailbox from Local Mail Storage</source>
        <translation>Postfach aus dem lokalen E-Mail-Speicher entfernen</translation>
    </message>
    <message>
        <source>This Mailbox and its children are part of Local Mail Storage. Removing this Mailbox will permanently delete all its contents. This action is irreversible. Are you sure you want to continue?</source>
        <translation>Dieses Postfach und seine Unterordner gehören zum lokalen E-Mail-Speicher. Beim Entfernen wird sein gesamter Inhalt endgültig gelöscht. Dies kann nicht rückgängig gemacht werden. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Read all mails?</source>
        <translation>Alle E-Mails als gelesen markieren?</translation>
    </message>
    <message>
        <source>Are you sure you want to mark all E-mails in %1 as read?</source>
        <translation>Möchten Sie wirklich alle E-Mails in %1 als gelesen markieren?</translation>
    </message>
    <message>
        <source>Mark as read</source>
        <translation>Als gelesen markieren</translation>
    </message>
    <message>
        <source>Remove Marked?</source>
        <translation>Markierte entfernen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all marked E-mails in this Mailbox? This action is permanent!</source>
        <translation>Möchten Sie wirklich alle markierten E-Mails in diesem Postfach löschen? Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Empty Mailbox?</source>
        <translation>Postfach leeren?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all E-mails in this Mailbox? This action is permanent!</source>
        <translation>Möchten Sie wirklich alle E-Mails in diesem Postfach löschen? Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>No storage limit data</source>
        <translation>Keine Angaben zur Speichergrenze</translation>
    </message>
    <message>
        <source>Limit is exceeded: %1 of %2</source>
        <translation>Grenze überschritten: %1 von %2</translation>
    </message>
    <message>
        <source>Out of space: 0 %1 of %2</source>
        <translation>Kein Speicherplatz: 0 %1 von %2</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Available &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; of %3</source>
        <translation>Verfügbar: &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; von %3</translation>
    </message>
    <message>
        <source>Available %1 of %2</source>
        <translation>Verfügbar: %1 von %2</translation>
    </message>
    <message>
        <source>Archive to local</source>
        <translation>Lokal archivieren</translation>
    </message>
    <message>
        <source>The Mailbox %1 and the Mailboxes inside it will be copied to Local Mail Storage. They are removed from the server only after every E-mail has been stored locally. Continue?</source>
        <translation>Das Postfach %1 und die Postfächer darin werden in den lokalen E-Mail-Speicher kopiert. Vom Server werden sie erst entfernt, wenn jede E-Mail lokal gespeichert ist. Fortfahren?</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
</context>
<context>
    <name>MailboxReader</name>
    <message>
        <source>Failed to load email</source>
        <translation>Die E-Mail konnte nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>MailsTableItemSubjectDelegateForm</name>
    <message>
        <source>Subject not specified</source>
        <translation>Kein Betreff</translation>
    </message>
</context>
<context>
    <name>MainSidebar</name>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Mails</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Talks</source>
        <translation>Gespräche</translation>
    </message>
    <message>
        <source>Chats 2.0 Beta</source>
        <translation>Chats 2.0 Beta</translation>
    </message>
    <message>
        <source>Calls</source>
        <translation>Anrufe</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>File History</source>
        <translation>Dateiverlauf</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>No Connection to the server</source>
        <translation>Keine Verbindung zum Server</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>MediaDeviceSelector</name>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation>Der Konferenz beitreten</translation>
    </message>
    <message>
        <source>Participants: %1</source>
        <translation>Teilnehmer: %1</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Thema</translation>
    </message>
    <message>
        <source>Devices loading ...</source>
        <translation>Geräte werden geladen …</translation>
    </message>
    <message>
        <source>The conference is over</source>
        <translation>Die Konferenz ist beendet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MediaViewerWidget</name>
    <message>
        <source>This Image</source>
        <translation>Dieses Bild</translation>
    </message>
    <message numerus="yes">
        <source>All %n Images</source>
        <translation>
            <numerusform>%n Bild</numerusform>
            <numerusform>Alle %n Bilder</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MediaViewerWindowBase</name>
    <message>
        <source>Media Viewer</source>
        <translation>Medienanzeige</translation>
    </message>
</context>
<context>
    <name>MediaViewerWindowChatV2</name>
    <message>
        <source>Save image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Image saved</source>
        <translation>Bild gespeichert</translation>
    </message>
    <message>
        <source>Images saved</source>
        <translation>Bilder gespeichert</translation>
    </message>
</context>
<context>
    <name>MemberView</name>
    <message>
        <source>There are no results for your search</source>
        <translation>Ihre Suche ergab keine Treffer</translation>
    </message>
    <message>
        <source>Show More</source>
        <translation>Mehr anzeigen</translation>
    </message>
    <message>
        <source>Member list is not available</source>
        <translation>Die Mitgliederliste ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>MessageActionsWidget</name>
    <message numerus="yes">
        <source>%n message(s) selected</source>
        <translation>
            <numerusform>%n Nachricht ausgewählt</numerusform>
            <numerusform>%n Nachrichten ausgewählt</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
</context>
<context>
    <name>MessageBelow</name>
    <message>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Message cannot be sent because some files are missing</source>
        <translation>Die Nachricht kann nicht gesendet werden, weil Dateien fehlen</translation>
    </message>
    <message>
        <source>Message cannot be sent because some files have errors</source>
        <translation>Die Nachricht kann nicht gesendet werden, weil Dateien fehlerhaft sind</translation>
    </message>
    <message>
        <source>Message is too long</source>
        <translation>Die Nachricht ist zu lang</translation>
    </message>
    <message>
        <source>Failed to send. Try again</source>
        <translation>Senden fehlgeschlagen. Erneut versuchen</translation>
    </message>
    <message>
        <source>This action is not allowed</source>
        <translation>Diese Aktion ist nicht erlaubt</translation>
    </message>
    <message>
        <source>An error has occured, try again later</source>
        <translation>Ein Fehler ist aufgetreten, versuchen Sie es später erneut</translation>
    </message>
</context>
<context>
    <name>MessageContent</name>
    <message>
        <source>(edited)</source>
        <translation>(bearbeitet)</translation>
    </message>
</context>
<context>
    <name>MessageDelegate</name>
    <message>
        <source>Show more</source>
        <translation>Mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>MessageDeleteConfirmationWidget</name>
    <message>
        <source>Delete selected messages?</source>
        <translation>Ausgewählte Nachrichten löschen?</translation>
    </message>
    <message>
        <source>remove for everyone</source>
        <translation>für alle entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>MessageDescription</name>
    <message numerus="yes">
        <source>%n Link(s)</source>
        <translation>
            <numerusform>%n Link</numerusform>
            <numerusform>%n Links</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n File(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Voice Message</source>
        <translation>Sprachnachricht</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
</context>
<context>
    <name>MessageInfoItem</name>
    <message>
        <source>Delivered</source>
        <translation>Zugestellt</translation>
    </message>
</context>
<context>
    <name>MessageInfoWidget</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Zugestellt</translation>
    </message>
    <message>
        <source>No one has read your message yet</source>
        <translation>Noch niemand hat Ihre Nachricht gelesen</translation>
    </message>
    <message>
        <source>No one has received your message yet</source>
        <translation>Noch niemand hat Ihre Nachricht erhalten</translation>
    </message>
</context>
<context>
    <name>MessageItemHelper</name>
    <message>
        <source>Show more</source>
        <translation>Mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>MessagePreviewGenerator</name>
    <message>
        <source>(Message is empty)</source>
        <translation>(Nachricht ist leer)</translation>
    </message>
</context>
<context>
    <name>MessageTag</name>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Arbeit</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>Persönlich</translation>
    </message>
    <message>
        <source>To Do</source>
        <translation>Zu erledigen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
</context>
<context>
    <name>MessageTagLine</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Select tag color</source>
        <translation>Tag-Farbe wählen</translation>
    </message>
</context>
<context>
    <name>MessageTagsFilterWidget</name>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
</context>
<context>
    <name>MessageTagsTab</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Message Tags</source>
        <translation>Nachrichten-Tags</translation>
    </message>
</context>
<context>
    <name>MessageTextWindow</name>
    <message>
        <source>Previous part</source>
        <translation>Vorheriger Teil</translation>
    </message>
    <message>
        <source>Next part</source>
        <translation>Nächster Teil</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Alles kopieren</translation>
    </message>
    <message>
        <source>Part %1 of %2</source>
        <translation>Teil %1 von %2</translation>
    </message>
</context>
<context>
    <name>MessageWidget</name>
    <message numerus="yes">
        <source>%n message(s)</source>
        <translation>
            <numerusform>%n Nachricht</numerusform>
            <numerusform>%n Nachrichten</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Message</source>
        <translation>Nachricht bearbeiten</translation>
    </message>
    <message>
        <source>(Message is empty)</source>
        <translation>(Nachricht ist leer)</translation>
    </message>
</context>
<context>
    <name>ModulesHandler</name>
    <message>
        <source>Failed to get modules</source>
        <translation>Die Module konnten nicht abgerufen werden</translation>
    </message>
</context>
<context>
    <name>ModulesTab</name>
    <message>
        <source>Modules</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>After enabling or disabling module restart is required</source>
        <translation>Nach dem Ein- oder Ausschalten eines Moduls ist ein Neustart erforderlich</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>Please note: Chats 2.0 are not compatible with traditional Maerlune Chats. You will need to recreate your old chats and groups.</source>
        <translation>Bitte beachten Sie: Chats 2.0 sind nicht mit den herkömmlichen Maerlune-Chats kompatibel. Sie müssen Ihre alten Chats und Gruppen neu anlegen.</translation>
    </message>
    <message>
        <source>Chats (Old)</source>
        <translation>Chats (alt)</translation>
    </message>
    <message>
        <source>Calls</source>
        <translation>Anrufe</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>This module is not available in your server configution. Please contact your local administrator.</source>
        <translation>Dieses Modul ist in Ihrer Serverkonfiguration nicht verfügbar. Bitte wenden Sie sich an Ihren Administrator.</translation>
    </message>
</context>
<context>
    <name>MonthView</name>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
</context>
<context>
    <name>MultichatItemModel</name>
    <message>
        <source>undefined multichat server</source>
        <translation>unbekannter Gruppenchat-Server</translation>
    </message>
</context>
<context>
    <name>MultichatServerListForm</name>
    <message>
        <source>User display name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
    <message>
        <source>Server name</source>
        <translation>Servername</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Server &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt; already exists.</source>
        <translation>Der Server &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt; ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>Connection Error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Failed to connect to the server &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt;.</source>
        <translation>Die Verbindung zum Server &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt; ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>MultichatsManager</name>
    <message>
        <source>update chat status</source>
        <translation>Chatstatus aktualisieren</translation>
    </message>
    <message>
        <source>leave chat group</source>
        <translation>Chatgruppe verlassen</translation>
    </message>
    <message>
        <source>invite to chat</source>
        <translation>zum Chat einladen</translation>
    </message>
    <message>
        <source>set chat subject</source>
        <translation>Chatthema festlegen</translation>
    </message>
    <message>
        <source>multichat operation</source>
        <translation>Gruppenchatvorgang</translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Can`t connect to %1</source>
        <translation>Keine Verbindung zu %1 möglich</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
</context>
<context>
    <name>MultimediaSettingsTab</name>
    <message>
        <source>No device available</source>
        <translation>Kein Gerät verfügbar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>Speakers</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>Audio quality</source>
        <translation>Audioqualität</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Video mode</source>
        <translation>Videomodus</translation>
    </message>
    <message>
        <source>Start camera test</source>
        <translation>Kameratest starten</translation>
    </message>
    <message>
        <source>Stop camera test</source>
        <translation>Kameratest beenden</translation>
    </message>
    <message>
        <source>Audio and Video</source>
        <translation>Audio und Video</translation>
    </message>
</context>
<context>
    <name>NavigationHeader</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
</context>
<context>
    <name>NotificationBase</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>NotificationChatMessageWidget</name>
    <message>
        <source>You have new chat message!</source>
        <translation>Sie haben eine neue Chatnachricht!</translation>
    </message>
    <message>
        <source>%1 new messages</source>
        <translation>%1 neue Nachrichten</translation>
    </message>
</context>
<context>
    <name>NotificationEntryLinkCopyWidget</name>
    <message>
        <source>Public link has been copied to the clipboard.</source>
        <translation>Der öffentliche Link wurde in die Zwischenablage kopiert.</translation>
    </message>
</context>
<context>
    <name>NotificationFriendshipOfferWidget</name>
    <message>
        <source>Wants to be your friend</source>
        <translation>Möchte Ihr Freund sein</translation>
    </message>
</context>
<context>
    <name>NotificationGroupChatInvitationWidget</name>
    <message>
        <source>%1 has invited you to join their chatroom.</source>
        <translation>%1 hat Sie in einen Chatraum eingeladen.</translation>
    </message>
</context>
<context>
    <name>NotificationManager</name>
    <message>
        <source>Maerlune</source>
        <translation>Maerlune</translation>
    </message>
    <message>
        <source>An error has occured!</source>
        <translation>Es ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>The event is already started 
%1, at %2</source>
        <translation>Der Termin hat bereits begonnen 
%1, um %2</translation>
    </message>
    <message>
        <source>Starts in %1
%2, at %3</source>
        <translation>Beginnt in %1
%2, um %3</translation>
    </message>
</context>
<context>
    <name>NotificationRevokeLinkWidget</name>
    <message>
        <source>Public link has been revoked.</source>
        <translation>Der öffentliche Link wurde widerrufen.</translation>
    </message>
</context>
<context>
    <name>NotificationSharedEntryLinkWidget</name>
    <message>
        <source>Public link has been generated and copied to the clipboard.</source>
        <translation>Der öffentliche Link wurde erzeugt und in die Zwischenablage kopiert.</translation>
    </message>
</context>
<context>
    <name>NotificationTab</name>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
</context>
<context>
    <name>NotificationUnreadEmailWidget</name>
    <message>
        <source>%1 unread E-mails</source>
        <translation>%1 ungelesene E-Mails</translation>
    </message>
    <message>
        <source>You have %1 unread E-mails</source>
        <translation>Sie haben %1 ungelesene E-Mails</translation>
    </message>
</context>
<context>
    <name>OtherDevicesControlWidget</name>
    <message>
        <source>Other Devices</source>
        <translation>Andere Geräte</translation>
    </message>
    <message>
        <source>Log out from all other devices</source>
        <translation>Auf allen anderen Geräten abmelden</translation>
    </message>
    <message>
        <source>No Internet connection. You can log out from other devices only in online mode.</source>
        <translation>Keine Internetverbindung. Eine Abmeldung auf anderen Geräten ist nur online möglich.</translation>
    </message>
</context>
<context>
    <name>P2PChatInfoWidget</name>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Voice Message</source>
        <translation>Sprachnachricht</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
</context>
<context>
    <name>ParticipantsWidget</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Entfernen</translation>
    </message>
    <message numerus="yes">
        <source>%n user(s)</source>
        <translation>
            <numerusform>%n Benutzer</numerusform>
            <numerusform>%n Benutzer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PathValidator</name>
    <message>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Pfad ist leer</translation>
    </message>
    <message>
        <source>File name is reserved</source>
        <translation>Dateiname ist reserviert</translation>
    </message>
    <message>
        <source>File path contains illegal symbols</source>
        <translation>Dateipfad enthält unzulässige Zeichen</translation>
    </message>
</context>
<context>
    <name>PeerCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>PeerListSelectorWidget</name>
    <message>
        <source>Copy E-mail address</source>
        <translation>E-Mail-Adresse kopieren</translation>
    </message>
    <message>
        <source>Copy name and E-mail address</source>
        <translation>Name und E-Mail-Adresse kopieren</translation>
    </message>
    <message>
        <source>Trust Address</source>
        <translation>Adresse vertrauen</translation>
    </message>
    <message>
        <source>Trust Domain</source>
        <translation>Domäne vertrauen</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>PeerSubscribeDialog</name>
    <message>
        <source>Add Friend</source>
        <translation>Als Freund hinzufügen</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Add to Buddies</source>
        <translation>Zu Freunden hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>Eingabefehler</translation>
    </message>
    <message>
        <source>No user was selected</source>
        <translation>Kein Benutzer ausgewählt</translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation>Der Benutzer kann nicht zu den Freunden hinzugefügt werden</translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation>Der Benutzer kann nicht zu den Freunden hinzugefügt werden, da bereits ein Benutzer mit dieser Adresse existiert.</translation>
    </message>
</context>
<context>
    <name>PeerTreeSelectorWidget</name>
    <message>
        <source>Search contact...</source>
        <translation>Kontakt suchen...</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>PendingInvitationDelegate</name>
    <message>
        <source>Invited by %1</source>
        <translation>Eingeladen von %1</translation>
    </message>
</context>
<context>
    <name>PinListWidget</name>
    <message numerus="yes">
        <source>%n Pinned Message(s)</source>
        <translation>
            <numerusform>%n angeheftete Nachricht</numerusform>
            <numerusform>%n angeheftete Nachrichten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PinWidget</name>
    <message>
        <source>All pinned</source>
        <translation>Alle angehefteten</translation>
    </message>
    <message>
        <source>Pinned: %1/%2</source>
        <translation>Angeheftet: %1/%2</translation>
    </message>
    <message>
        <source>(Message is empty)</source>
        <translation>(Nachricht ist leer)</translation>
    </message>
</context>
<context>
    <name>PrefSettingsManager</name>
    <message>
        <source>Failed to read server prefs</source>
        <translation>Die Servereinstellungen konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to save prefs on server</source>
        <translation>Die Einstellungen konnten nicht auf dem Server gespeichert werden</translation>
    </message>
    <message>
        <source>Failed db operation with prefs</source>
        <translation>Datenbankoperation mit den Einstellungen fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>PrintCalendarListView</name>
    <message>
        <source>All day</source>
        <translation>Ganztägig</translation>
    </message>
</context>
<context>
    <name>PrinterDialog</name>
    <message numerus="yes">
        <source>%n page(s)</source>
        <translation>
            <numerusform>%n Seite</numerusform>
            <numerusform>%n Seiten</numerusform>
        </translation>
    </message>
    <message>
        <source>Loading preview...</source>
        <translation>Vorschau wird geladen...</translation>
    </message>
    <message>
        <source>Gray scale</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Color scale</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Auto duplex</source>
        <translation>Automatisch beidseitig</translation>
    </message>
    <message>
        <source>Duplex long side</source>
        <translation>Beidseitig, lange Seite</translation>
    </message>
    <message>
        <source>Duplex short side</source>
        <translation>Beidseitig, kurze Seite</translation>
    </message>
    <message>
        <source>Pages are numbered from 1.</source>
        <translation>Die Seiten werden ab 1 gezählt.</translation>
    </message>
    <message>
        <source>The range must start with the lower page, for example %1-%2.</source>
        <translation>Der Bereich muss mit der niedrigeren Seite beginnen, zum Beispiel %1-%2.</translation>
    </message>
    <message>
        <source>Print as...</source>
        <translation>Drucken als...</translation>
    </message>
</context>
<context>
    <name>ProfileWidget</name>
    <message>
        <source>Invisible</source>
        <translation>Unsichtbar</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Abwesend</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <source>ProfileWidget</source>
        <translation>ProfileWidget</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>Add account</source>
        <translation>Konto hinzufügen</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Konto hinzufügen</translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation>Profil bearbeiten</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>PstButtonWidget</name>
    <message>
        <source>Choose file (.pst)</source>
        <translation>Datei wählen (.pst)</translation>
    </message>
</context>
<context>
    <name>PstConverterWorker</name>
    <message>
        <source>Something went wrong...</source>
        <translation>Etwas ist schiefgegangen …</translation>
    </message>
    <message>
        <source>PST archive with name &apos;%1&apos; has already been imported.</source>
        <translation>Das PST-Archiv „%1“ wurde bereits importiert.</translation>
    </message>
    <message>
        <source>Converting data...</source>
        <translation>Daten werden umgewandelt …</translation>
    </message>
    <message>
        <source>The PST reader could not be started. Please reinstall the program and try again.</source>
        <translation>Das PST-Lesemodul konnte nicht gestartet werden. Bitte installieren Sie das Programm neu und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>An error has occured during reading Outlook PST file. Please check if file is correct and try again.</source>
        <translation>Beim Lesen der Outlook-PST-Datei ist ein Fehler aufgetreten. Bitte prüfen Sie die Datei und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The Outlook PST file is damaged: reading it stopped part of the way through. The folders and messages read before the damaged part have been imported.</source>
        <translation>Die Outlook-PST-Datei ist beschädigt: Das Lesen brach mittendrin ab. Die Ordner und Nachrichten vor der beschädigten Stelle wurden importiert.</translation>
    </message>
    <message>
        <source>Importing data...</source>
        <translation>Daten werden importiert …</translation>
    </message>
    <message>
        <source>Data has been added!</source>
        <translation>Die Daten wurden hinzugefügt!</translation>
    </message>
</context>
<context>
    <name>PstImportWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>The import requires a password</source>
        <translation>Der Import erfordert ein Passwort</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>Falsches Passwort</translation>
    </message>
    <message>
        <source>Set folder name</source>
        <translation>Ordnernamen festlegen</translation>
    </message>
    <message>
        <source>&lt; Info &gt;</source>
        <translation>&lt; Info &gt;</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import Outlook PST</source>
        <translation>Outlook-PST importieren</translation>
    </message>
    <message>
        <source>Open PST</source>
        <translation>PST öffnen</translation>
    </message>
    <message>
        <source>PST File (*.pst)</source>
        <translation>PST-Datei (*.pst)</translation>
    </message>
    <message>
        <source>Adding data</source>
        <translation>Daten werden hinzugefügt</translation>
    </message>
    <message>
        <source>Import &apos;%1&apos; requires a password</source>
        <translation>Der Import von „%1“ erfordert ein Passwort</translation>
    </message>
    <message>
        <source>Import Again</source>
        <translation>Erneut importieren</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertigstellen</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>Name or e-mail</source>
        <translation>Name oder E-Mail</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Any files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Information title &apos;%1&apos; and text &apos;%2&apos;</source>
        <translation>Informationstitel &apos;%1&apos; und Text &apos;%2&apos;</translation>
    </message>
    <message>
        <source>The link opens &quot;%1&quot; with another program. Open it?</source>
        <translation>Der Link öffnet „%1“ mit einem anderen Programm. Öffnen?</translation>
    </message>
    <message>
        <source>Open link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>Plug-ins</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Chats</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation>Sehen</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Verwaltung</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Veröffentlichen</translation>
    </message>
    <message>
        <source>Delegate</source>
        <translation>Stellvertreter</translation>
    </message>
    <message>
        <source>CallControl</source>
        <translation>Anrufsteuerung</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s)</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min</source>
        <translation>
            <numerusform>%n Min.</numerusform>
            <numerusform>%n Min.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sec</source>
        <translation>
            <numerusform>%n Sek.</numerusform>
            <numerusform>%n Sek.</numerusform>
        </translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Out of office</source>
        <translation>Außer Haus</translation>
    </message>
    <message>
        <source>Server Contacts</source>
        <translation>Serverkontakte</translation>
    </message>
    <message>
        <source>Local Contacts</source>
        <translation>Lokale Kontakte</translation>
    </message>
    <message>
        <source>fwd E-Mail.eml</source>
        <translation>WG E-Mail.eml</translation>
    </message>
    <message>
        <source>%1 provided access to files</source>
        <translation>%1 hat Zugriff auf Dateien gewährt</translation>
    </message>
    <message>
        <source>Open access to folder: %1</source>
        <translation>Zugriff auf Ordner gewährt: %1</translation>
    </message>
    <message>
        <source>%1 provided access to files on disk. To view the %2 click the Subscribe button in the email header and go to files.</source>
        <translation>%1 hat Zugriff auf Dateien gewährt. Um %2 anzuzeigen, klicken Sie im Kopf der E-Mail auf „Abonnieren“ und wechseln Sie zu den Dateien.</translation>
    </message>
    <message>
        <source>%1 has given you access to the %2. To view ~%3/%2 click Subscribe button above.</source>
        <translation>%1 hat Ihnen Zugriff auf %2 gewährt. Um ~%3/%2 anzuzeigen, klicken Sie oben auf „Abonnieren“.</translation>
    </message>
    <message>
        <source>E-mail has no text contents.</source>
        <translation>E-Mail hat keinen Inhalt.</translation>
    </message>
    <message>
        <source>Authentification error. Registration required.</source>
        <translation>Authentifizierungsfehler. Registrierung erforderlich.</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Arbeit</translation>
    </message>
    <message>
        <source>Cell</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Unified</source>
        <translation>Einheitliche</translation>
    </message>
    <message>
        <source>Communication</source>
        <translation>Kommunikations-</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>lösung</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>This message was deleted</source>
        <translation>Diese Nachricht wurde gelöscht</translation>
    </message>
    <message>
        <source>You: </source>
        <translation>Sie: </translation>
    </message>
    <message>
        <source>Search inside chat</source>
        <translation>Im Chat suchen</translation>
    </message>
    <message>
        <source>Loading history...</source>
        <translation>Verlauf wird geladen...</translation>
    </message>
    <message>
        <source>Remove reply</source>
        <translation>Antwort entfernen</translation>
    </message>
    <message>
        <source>Add attachment</source>
        <translation>Anhang hinzufügen</translation>
    </message>
    <message>
        <source>Add emoji</source>
        <translation>Emoji einfügen</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>Nachricht senden</translation>
    </message>
    <message>
        <source>Record audio message</source>
        <translation>Sprachnachricht aufnehmen</translation>
    </message>
    <message>
        <source>Write a message...</source>
        <translation>Nachricht schreiben...</translation>
    </message>
    <message>
        <source>Join chat as </source>
        <translation>Dem Chat beitreten als </translation>
    </message>
    <message>
        <source>Connect to chat</source>
        <translation>Mit dem Chat verbinden</translation>
    </message>
    <message>
        <source>Talk</source>
        <translation>Talk</translation>
    </message>
    <message>
        <source>AudioCall</source>
        <translation>Sprachanruf</translation>
    </message>
    <message>
        <source>VideoCall</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Einladen</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Set filter to show active chats</source>
        <translation>Nur aktive Chats anzeigen</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Set filter to show group chats and chanals</source>
        <translation>Nur Gruppenchats und Kanäle anzeigen</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Ausgeblendet</translation>
    </message>
    <message>
        <source>Set filter to show hidden chats</source>
        <translation>Nur ausgeblendete Chats anzeigen</translation>
    </message>
    <message>
        <source>[ sort direction ]</source>
        <translation>[ Sortierrichtung ]</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Keine Ergebnisse gefunden</translation>
    </message>
    <message>
        <source>There is no chats</source>
        <translation>Keine Chats vorhanden</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Default microphone</source>
        <translation>Standardmikrofon</translation>
    </message>
    <message>
        <source>Default speaker</source>
        <translation>Standardlautsprecher</translation>
    </message>
</context>
<context>
    <name>ReadNotify</name>
    <message>
        <source>Your E-mail has been read!</source>
        <translation>Ihre E-Mail wurde gelesen!</translation>
    </message>
    <message>
        <source>%1 has confirmed that they&apos;ve read your E-mail!</source>
        <translation>%1 hat bestätigt, Ihre E-Mail gelesen zu haben!</translation>
    </message>
</context>
<context>
    <name>ReadRequestNotifyBlock</name>
    <message>
        <source>Sender has requested you to confirm message read.</source>
        <translation>Der Absender bittet um eine Lesebestätigung.</translation>
    </message>
    <message>
        <source>Send a confirmation?</source>
        <translation>Bestätigung senden?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>RecallMail</name>
    <message>
        <source>Recall: %1</source>
        <translation>Rückruf: %1</translation>
    </message>
    <message>
        <source>%1 wants to recall a email sent earlier.
It was sent by mistake.</source>
        <translation>%1 möchte eine früher gesendete E-Mail zurückrufen.
Sie wurde versehentlich gesendet.</translation>
    </message>
</context>
<context>
    <name>RecordWidget</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>RecoveryPasswordEmailDialog</name>
    <message>
        <source>Change Password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Backup address for password recovery:</source>
        <translation>Ersatzadresse für die Passwortwiederherstellung:</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Recovery password email</source>
        <translation>E-Mail für die Passwortwiederherstellung</translation>
    </message>
    <message>
        <source>Password recovery email is not set correctly, or password is wrong!</source>
        <translation>Die E-Mail-Adresse für die Wiederherstellung ist ungültig oder das Passwort ist falsch!</translation>
    </message>
</context>
<context>
    <name>RecurrencyWidget</name>
    <message>
        <source>End By</source>
        <translation>Endet am</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>Tag(e)</translation>
    </message>
    <message>
        <source>Each</source>
        <translation>Jede</translation>
    </message>
    <message>
        <source>week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>month, at day</source>
        <translation>Monat, am Tag</translation>
    </message>
    <message>
        <source>year,</source>
        <translation>Jahr,</translation>
    </message>
    <message>
        <source>Do not repeat</source>
        <translation>Nicht wiederholen</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Montly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Montly By Weekday</source>
        <translation>Monatlich nach Wochentag</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <source>Last Week</source>
        <translation>Letzte Woche</translation>
    </message>
    <message>
        <source>First Week</source>
        <translation>Erste Woche</translation>
    </message>
    <message>
        <source>Second Week</source>
        <translation>Zweite Woche</translation>
    </message>
    <message>
        <source>Third Week</source>
        <translation>Dritte Woche</translation>
    </message>
    <message>
        <source>Fourth Week</source>
        <translation>Vierte Woche</translation>
    </message>
</context>
<context>
    <name>ReportSenterDialog</name>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>We will be happy to hear your improvement ideas and comments.</source>
        <translation>Wir freuen uns über Ihre Verbesserungsvorschläge und Anmerkungen.</translation>
    </message>
    <message>
        <source>Please share your thoughts!</source>
        <translation>Teilen Sie uns Ihre Gedanken mit!</translation>
    </message>
    <message>
        <source>Send Logs</source>
        <translation>Protokolle senden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>RichTextEdit</name>
    <message>
        <source>Highlight with a marker</source>
        <translation>Mit Marker hervorheben</translation>
    </message>
    <message>
        <source>Confirm to remove formatting.</source>
        <translation>Entfernen der Formatierung bestätigen.</translation>
    </message>
    <message>
        <source>Removing formatting is an irreversible operation.</source>
        <translation>Das Entfernen der Formatierung kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation>Tabelle einfügen</translation>
    </message>
    <message>
        <source>Rich text edit form</source>
        <translation>Formatierter Text</translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation>Formatierung</translation>
    </message>
    <message>
        <source>Text font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Remove style</source>
        <translation>Formatierung entfernen</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Strike</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Ordered list</source>
        <translation>Nummerierte Liste</translation>
    </message>
    <message>
        <source>orderedList</source>
        <translation>orderedList</translation>
    </message>
    <message>
        <source>Unordered list</source>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source>unorderedList</source>
        <translation>unorderedList</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>alignLeft</source>
        <translation>alignLeft</translation>
    </message>
    <message>
        <source>Align center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>alignCenter</source>
        <translation>alignCenter</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>alignRight</source>
        <translation>alignRight</translation>
    </message>
    <message>
        <source>Align justify</source>
        <translation>Blocksatz</translation>
    </message>
    <message>
        <source>alignJust</source>
        <translation>alignJust</translation>
    </message>
    <message>
        <source>Outdent</source>
        <translation>Einzug verkleinern</translation>
    </message>
    <message>
        <source>Indent</source>
        <translation>Einzug vergrößern</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>IMG</source>
        <translation>IMG</translation>
    </message>
</context>
<context>
    <name>RootLocalMailboxItemFabric</name>
    <message>
        <source>Local Mailboxes</source>
        <translation>Lokale Postfächer</translation>
    </message>
</context>
<context>
    <name>RosterManager</name>
    <message>
        <source>Failed db operation in roster book</source>
        <translation>Datenbankoperation in der Kontaktliste fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to read roster list</source>
        <translation>Die Kontaktliste konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>ScheduledMailViewWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ScheduledMailWriterWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Shedule sent</source>
        <translation>Senden planen</translation>
    </message>
    <message>
        <source>dd/MM/yyyy</source>
        <translation>dd.MM.yyyy</translation>
    </message>
    <message>
        <source>The server does not offer delayed delivery.</source>
        <translation>Der Server bietet keine verzögerte Zustellung an.</translation>
    </message>
    <message>
        <source>Choose the date and time of delivery.</source>
        <translation>Wählen Sie Datum und Uhrzeit der Zustellung.</translation>
    </message>
    <message>
        <source>The time %1 has already passed. Choose a later time or send the message now.</source>
        <translation>Der Zeitpunkt %1 ist bereits vorbei. Wählen Sie einen späteren Zeitpunkt oder senden Sie die Nachricht jetzt.</translation>
    </message>
    <message>
        <source>The server can delay delivery until %1 at the latest. Choose an earlier time.</source>
        <translation>Der Server kann die Zustellung höchstens bis %1 verzögern. Wählen Sie einen früheren Zeitpunkt.</translation>
    </message>
</context>
<context>
    <name>ScreenShareSelector</name>
    <message>
        <source>Share screen</source>
        <translation>Bildschirm teilen</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>Screens</source>
        <translation>Bildschirme</translation>
    </message>
    <message>
        <source>Video quality</source>
        <translation>Videoqualität</translation>
    </message>
    <message>
        <source>Show my cursor</source>
        <translation>Meinen Mauszeiger zeigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>For images</source>
        <translation>Für Bilder</translation>
    </message>
    <message>
        <source>For text</source>
        <translation>Für Text</translation>
    </message>
</context>
<context>
    <name>SearchInsideChatWidget</name>
    <message>
        <source>Next match</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Search inside chat</source>
        <translation>Im Chat suchen</translation>
    </message>
    <message>
        <source>Search error</source>
        <translation>Suchfehler</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message>
        <source>Completed search</source>
        <translation>Suche abgeschlossen</translation>
    </message>
</context>
<context>
    <name>SearchResultsWidget</name>
    <message>
        <source>Searching...</source>
        <translation>Suche läuft...</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Results: %1</source>
        <translation>Ergebnisse: %1</translation>
    </message>
    <message>
        <source>No Results</source>
        <translation>Keine Ergebnisse</translation>
    </message>
</context>
<context>
    <name>SearchWidgetBase</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Find / Ctrl+F</source>
        <translation>Suchen / Strg+F</translation>
    </message>
    <message>
        <source>More filters</source>
        <translation>Weitere Filter</translation>
    </message>
</context>
<context>
    <name>SelectionContextMenu</name>
    <message>
        <source>Copy selected</source>
        <translation>Auswahl kopieren</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
<context>
    <name>ServiceMessageLocalizerGeneric</name>
    <message>
        <source>%1 created group %2</source>
        <translation>%1 hat die Gruppe %2 erstellt</translation>
    </message>
    <message>
        <source>%1 added %2 to the group</source>
        <translation>%1 hat %2 zur Gruppe hinzugefügt</translation>
    </message>
    <message>
        <source>%1 joined the group by link</source>
        <translation>%1 ist der Gruppe per Link beigetreten</translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation>%1 hat die Gruppe verlassen</translation>
    </message>
    <message>
        <source>%1 is removed from this group</source>
        <translation>%1 wurde aus dieser Gruppe entfernt</translation>
    </message>
    <message>
        <source>%1 removed group photo</source>
        <translation>%1 hat das Gruppenbild entfernt</translation>
    </message>
    <message>
        <source>%1 changed group photo</source>
        <translation>%1 hat das Gruppenbild geändert</translation>
    </message>
    <message>
        <source>%1 changed group name to %2</source>
        <translation>%1 hat den Gruppennamen in %2 geändert</translation>
    </message>
    <message>
        <source>%1 Pinned %2</source>
        <translation>%1 hat %2 angeheftet</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>die Datei</translation>
    </message>
    <message>
        <source>%1 Unpinned %2</source>
        <translation>%1 hat %2 losgelöst</translation>
    </message>
    <message>
        <source>%1 created the conference %2</source>
        <translation>%1 hat die Konferenz %2 erstellt</translation>
    </message>
    <message>
        <source>%1 removed the conference %2</source>
        <translation>%1 hat die Konferenz %2 entfernt</translation>
    </message>
</context>
<context>
    <name>ServiceMessageLocalizerSelf</name>
    <message>
        <source>You</source>
        <translation>Sie</translation>
    </message>
    <message>
        <source>%1 created group %2</source>
        <translation>%1 haben die Gruppe %2 erstellt</translation>
    </message>
    <message>
        <source>%1 joined the group</source>
        <translation>%1 sind der Gruppe beigetreten</translation>
    </message>
    <message>
        <source>%1 added %2 to the group</source>
        <translation>%1 haben %2 zur Gruppe hinzugefügt</translation>
    </message>
    <message>
        <source>%1 joined the group by link</source>
        <translation>%1 sind der Gruppe per Link beigetreten</translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation>%1 haben die Gruppe verlassen</translation>
    </message>
    <message>
        <source>%1 were removed from the group</source>
        <translation>%1 wurden aus der Gruppe entfernt</translation>
    </message>
    <message>
        <source>%1 removed group photo</source>
        <translation>%1 haben das Gruppenbild entfernt</translation>
    </message>
    <message>
        <source>%1 changed group photo</source>
        <translation>%1 haben das Gruppenbild geändert</translation>
    </message>
    <message>
        <source>%1 changed group name to %2</source>
        <translation>%1 haben den Gruppennamen in %2 geändert</translation>
    </message>
    <message>
        <source>%1 Pinned %2</source>
        <translation>%1 haben %2 angeheftet</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>die Datei</translation>
    </message>
    <message>
        <source>%1 Unpinned %2</source>
        <translation>%1 haben %2 losgelöst</translation>
    </message>
    <message>
        <source>%1 created the conference %2</source>
        <translation>%1 haben die Konferenz %2 erstellt</translation>
    </message>
    <message>
        <source>%1 removed the conference %2</source>
        <translation>%1 haben die Konferenz %2 entfernt</translation>
    </message>
    <message>
        <source>%1 added you to the group</source>
        <translation>%1 hat Sie zur Gruppe hinzugefügt</translation>
    </message>
</context>
<context>
    <name>SettingsPrivateKeyPasswordDialog</name>
    <message>
        <source>S/MIME Password</source>
        <translation>S/MIME-Passwort</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Success save</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Settings have been saved</source>
        <translation>Die Einstellungen wurden gespeichert</translation>
    </message>
</context>
<context>
    <name>ShareNotifyBlock</name>
    <message>
        <source>Mailbox:</source>
        <translation>Postfach:</translation>
    </message>
    <message>
        <source>Address book:</source>
        <translation>Adressbuch:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Calendar:</source>
        <translation>Kalender:</translation>
    </message>
    <message>
        <source>Task Folder:</source>
        <translation>Aufgabenordner:</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abonnieren</translation>
    </message>
    <message>
        <source>Rights granted to alias %1. Ask for the rights to main %2</source>
        <translation>Die Rechte wurden dem Alias %1 erteilt. Bitten Sie um Rechte für die Hauptadresse %2</translation>
    </message>
    <message>
        <source>You are subscribing to</source>
        <translation>Sie abonnieren</translation>
    </message>
</context>
<context>
    <name>SharedPage</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation>Zur Nachricht</translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation>Datei herunterladen als...</translation>
    </message>
</context>
<context>
    <name>ShortAttachmentContainerWidget</name>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
</context>
<context>
    <name>ShortAttachmentWidget</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Go to folder</source>
        <translation>Zum Ordner</translation>
    </message>
</context>
<context>
    <name>SignatureAndFontTab</name>
    <message>
        <source>Signature and font</source>
        <translation>Signatur und Schrift</translation>
    </message>
</context>
<context>
    <name>SimpleSearchWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Name or Email</source>
        <translation>Name oder E-Mail</translation>
    </message>
</context>
<context>
    <name>SmimeSignature</name>
    <message>
        <source>The signature could not be checked.</source>
        <translation>Die Signatur konnte nicht geprüft werden.</translation>
    </message>
    <message>
        <source>The signature cannot be read.</source>
        <translation>Die Signatur kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The message was changed after it was signed.</source>
        <translation>Die Nachricht wurde nach dem Signieren verändert.</translation>
    </message>
    <message>
        <source>The signer&apos;s certificate is not trusted.</source>
        <translation>Dem Zertifikat des Unterzeichners wird nicht vertraut.</translation>
    </message>
    <message>
        <source>The signer&apos;s certificate is not valid at this time.</source>
        <translation>Das Zertifikat des Unterzeichners ist derzeit nicht gültig.</translation>
    </message>
    <message>
        <source>The message was signed by %1, not by its sender.</source>
        <translation>Die Nachricht wurde von %1 signiert, nicht von ihrem Absender.</translation>
    </message>
    <message>
        <source>somebody else</source>
        <translation>jemand anderem</translation>
    </message>
</context>
<context>
    <name>SmimeUnlockWidget</name>
    <message>
        <source>This message is encrypted</source>
        <translation>Diese Nachricht ist verschlüsselt</translation>
    </message>
    <message>
        <source>Enter the password in the box and click Unlock button below to see the original message</source>
        <translation>Geben Sie das Passwort ein und klicken Sie unten auf „Entsperren“, um die ursprüngliche Nachricht zu sehen</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Checking the password...</source>
        <translation>Passwort wird geprüft...</translation>
    </message>
</context>
<context>
    <name>SpellcheckManager</name>
    <message>
        <source>Add to dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>Spelling suggestions</source>
        <translation>Rechtschreibvorschläge</translation>
    </message>
</context>
<context>
    <name>StateStringModel</name>
    <message>
        <source>more...</source>
        <translation>mehr...</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>wird geladen...</translation>
    </message>
    <message>
        <source>server search error</source>
        <translation>Fehler bei der Serversuche</translation>
    </message>
</context>
<context>
    <name>StatusSelectorWidget</name>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Abwesend</translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation>Unsichtbar</translation>
    </message>
</context>
<context>
    <name>StorageCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
    <message>
        <source>The operation ended without a result.</source>
        <translation>Der Vorgang endete ohne Ergebnis.</translation>
    </message>
    <message>
        <source>this copy was not made</source>
        <translation>diese Kopie wurde nicht erstellt</translation>
    </message>
    <message>
        <source>this rename or move was not carried out</source>
        <translation>dieses Umbenennen oder Verschieben wurde nicht ausgeführt</translation>
    </message>
    <message>
        <source>%1: %2; the file was renamed or moved to %3 on another device and is kept there.</source>
        <translation>%1: %2; die Datei wurde auf einem anderen Gerät nach %3 umbenannt oder verschoben und bleibt dort erhalten.</translation>
    </message>
    <message>
        <source>%1: %2; the file is no longer at its place, and files like it are at %3 (moved on another device); they are kept.</source>
        <translation>%1: %2; die Datei ist nicht mehr an ihrem Ort, gleiche Dateien liegen unter %3 (auf einem anderen Gerät verschoben); sie bleiben erhalten.</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
    <message>
        <source>%1: %2; the folder was renamed or moved to %3 on another device and is kept there.</source>
        <translation>%1: %2; der Ordner wurde auf einem anderen Gerät nach %3 umbenannt oder verschoben und bleibt dort erhalten.</translation>
    </message>
    <message>
        <source>%1: %2; the folder is no longer at its place, and folders like it are at %3 (moved on another device); they are kept.</source>
        <translation>%1: %2; der Ordner ist nicht mehr an seinem Ort, gleiche Ordner liegen unter %3 (auf einem anderen Gerät verschoben); sie bleiben erhalten.</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Auf einem anderen Gerät entfernt</translation>
    </message>
    <message>
        <source>%1: %2; it was removed on another device.</source>
        <translation>%1: %2; es wurde auf einem anderen Gerät entfernt.</translation>
    </message>
</context>
<context>
    <name>StorageCommandAcl</name>
    <message>
        <source>this change of its access list was not made</source>
        <translation>diese Änderung der Zugriffsliste wurde nicht vorgenommen</translation>
    </message>
</context>
<context>
    <name>StorageCommandCopy</name>
    <message>
        <source>Folders cannot be copied: %1</source>
        <translation>Ordner können nicht kopiert werden: %1</translation>
    </message>
    <message>
        <source>this copy to %1 was not made</source>
        <translation>diese Kopie nach %1 wurde nicht erstellt</translation>
    </message>
</context>
<context>
    <name>StorageCommandRemove</name>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was renamed to %2 on another device and is kept.</source>
        <translation>%1: Das Löschen wurde nicht ausgeführt; die Datei wurde auf einem anderen Gerät in %2 umbenannt und bleibt erhalten.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was moved to %2 on another device and is kept.</source>
        <translation>%1: Das Löschen wurde nicht ausgeführt; die Datei wurde auf einem anderen Gerät nach %2 verschoben und bleibt erhalten.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file is no longer at its place, and files like it are at %2 (moved on another device); they are kept.</source>
        <translation>%1: Dieses Entfernen wurde nicht ausgeführt; die Datei ist nicht mehr an ihrem Ort, gleiche Dateien liegen unter %2 (auf einem anderen Gerät verschoben); sie bleiben erhalten.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the folder was moved to %2 on another device and is kept.</source>
        <translation>%1: Dieses Entfernen wurde nicht ausgeführt; der Ordner wurde auf einem anderen Gerät nach %2 verschoben und bleibt erhalten.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the folder is no longer at its place, and folders like it are at %2 (moved on another device); they are kept.</source>
        <translation>%1: Dieses Entfernen wurde nicht ausgeführt; der Ordner ist nicht mehr an seinem Ort, gleiche Ordner liegen unter %2 (auf einem anderen Gerät verschoben); sie bleiben erhalten.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was changed on another device and its version is kept.</source>
        <translation>%1: Das Löschen wurde nicht ausgeführt; die Datei wurde auf einem anderen Gerät geändert, deren Fassung bleibt erhalten.</translation>
    </message>
</context>
<context>
    <name>StorageCommandRename</name>
    <message>
        <source>this rename or move to %1 was not carried out</source>
        <translation>dieses Umbenennen oder Verschieben nach %1 wurde nicht ausgeführt</translation>
    </message>
</context>
<context>
    <name>StorageCommandShare</name>
    <message>
        <source>this removal of its link was not made</source>
        <translation>dieses Entfernen des Links wurde nicht ausgeführt</translation>
    </message>
    <message>
        <source>this link was not made</source>
        <translation>dieser Link wurde nicht erstellt</translation>
    </message>
</context>
<context>
    <name>StorageCommandUpload</name>
    <message>
        <source>The file %1 to upload is gone.</source>
        <translation>Die hochzuladende Datei %1 existiert nicht mehr.</translation>
    </message>
</context>
<context>
    <name>StorageFileDirSelectorDialog</name>
    <message>
        <source>Folder selection</source>
        <translation>Ordnerauswahl</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Not enough rights!</source>
        <translation>Keine ausreichenden Rechte!</translation>
    </message>
    <message>
        <source>You cannot move or copy to the virtual or special folder!</source>
        <translation>In einen virtuellen oder besonderen Ordner kann nicht verschoben oder kopiert werden!</translation>
    </message>
</context>
<context>
    <name>StorageFileDirsModel</name>
    <message>
        <source>My Files</source>
        <translation>Meine Dateien</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
</context>
<context>
    <name>StorageManager</name>
    <message>
        <source>Failed db operation in file storage</source>
        <translation>Datenbankoperation der Dateiablage fehlgeschlagen</translation>
    </message>
    <message>
        <source>read storage items</source>
        <translation>Einträge der Dateiablage lesen</translation>
    </message>
    <message>
        <source>read storage info</source>
        <translation>Angaben zur Dateiablage lesen</translation>
    </message>
    <message>
        <source>read storage subscriptions</source>
        <translation>Abos der Dateiablage lesen</translation>
    </message>
    <message>
        <source>update storage subscriptions</source>
        <translation>Abos der Dateiablage aktualisieren</translation>
    </message>
    <message>
        <source>read file attributes</source>
        <translation>Dateiattribute lesen</translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>My files</source>
        <translation>Meine Dateien</translation>
    </message>
    <message>
        <source>This account doesn&apos;t have enough space to fit current file(s). Please contact your local administrator to increase available storage space or consider deleting exsting files.</source>
        <translation>Für dieses Konto ist nicht genug Speicherplatz für die Datei(en) vorhanden. Bitten Sie Ihren Administrator um mehr Speicherplatz oder löschen Sie vorhandene Dateien.</translation>
    </message>
    <message>
        <source>This account has exceeded the file limit. Please contact your local administrator to increase access to the storage, consider deleting existing files.</source>
        <translation>Dieses Konto hat die Dateigrenze überschritten. Bitten Sie Ihren Administrator, die Grenze zu erhöhen, oder löschen Sie vorhandene Dateien.</translation>
    </message>
    <message>
        <source>Failed to upload file</source>
        <translation>Die Datei konnte nicht hochgeladen werden</translation>
    </message>
</context>
<context>
    <name>StorageSearchWidget</name>
    <message>
        <source>Search in Storage</source>
        <translation>In der Dateiablage suchen</translation>
    </message>
</context>
<context>
    <name>StorageSettingsTab</name>
    <message>
        <source>Select default download directory</source>
        <translation>Standard-Downloadordner wählen</translation>
    </message>
    <message>
        <source>Select system sync directory</source>
        <translation>Synchronisationsordner wählen</translation>
    </message>
    <message>
        <source>File storage</source>
        <translation>Dateiablage</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Download directory</source>
        <translation>Downloadordner</translation>
    </message>
    <message>
        <source>System sync directory</source>
        <translation>Synchronisationsordner</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Dateiablage</translation>
    </message>
</context>
<context>
    <name>StorageWidget</name>
    <message>
        <source>Storage</source>
        <translation>Dateiablage</translation>
    </message>
    <message>
        <source>Search in Storage</source>
        <translation>In der Dateiablage suchen</translation>
    </message>
    <message>
        <source>Tree</source>
        <translation>Baum</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>Kacheln</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Upload Folder</source>
        <translation>Ordner hochladen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Available storage space</source>
        <translation>Verfügbarer Speicherplatz</translation>
    </message>
    <message>
        <source>Calculating available storage space...</source>
        <translation>Freier Speicherplatz wird berechnet...</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation>Ordner erstellen</translation>
    </message>
    <message>
        <source>Subscribe folder</source>
        <translation>Ordner abonnieren</translation>
    </message>
    <message>
        <source>Subscribe to folder</source>
        <translation>Ordner abonnieren</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Keine Ergebnisse gefunden</translation>
    </message>
    <message>
        <source>Interacting with Storage</source>
        <translation>Arbeiten mit der Dateiablage</translation>
    </message>
    <message>
        <source>Interacting with Files</source>
        <translation>Arbeiten mit Dateien</translation>
    </message>
    <message>
        <source>Open location</source>
        <translation>Speicherort öffnen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Download as...</source>
        <translation>Herunterladen als...</translation>
    </message>
    <message>
        <source>Share to User...</source>
        <translation>Für Benutzer freigeben...</translation>
    </message>
    <message>
        <source>Share link</source>
        <translation>Link teilen</translation>
    </message>
    <message>
        <source>Revoke link</source>
        <translation>Link widerrufen</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Abo beenden</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Umbenennen...</translation>
    </message>
    <message>
        <source>Copy to...</source>
        <translation>Kopieren nach...</translation>
    </message>
    <message>
        <source>Move to...</source>
        <translation>Verschieben nach...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation>Abo ändern...</translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation>Abo des Benutzers beenden</translation>
    </message>
    <message>
        <source>Not enough free space available</source>
        <translation>Nicht genügend freier Speicherplatz</translation>
    </message>
    <message>
        <source>This account doesn&apos;t have enough space to fit current file(s). Please contact your local administrator to increase available storage space or consider deleting existing files.</source>
        <translation>Für dieses Konto ist nicht genug Speicherplatz für die Datei(en) vorhanden. Bitten Sie Ihren Administrator um mehr Speicherplatz oder löschen Sie vorhandene Dateien.</translation>
    </message>
    <message>
        <source>The number of files is limited</source>
        <translation>Die Anzahl der Dateien ist begrenzt</translation>
    </message>
    <message>
        <source>This account has a limit set on the number of files. Please contact your administrator to increase the limit or consider deleting existing files.</source>
        <translation>Für dieses Konto ist die Anzahl der Dateien begrenzt. Bitten Sie Ihren Administrator, die Grenze zu erhöhen, oder löschen Sie vorhandene Dateien.</translation>
    </message>
    <message>
        <source>Upload error</source>
        <translation>Fehler beim Hochladen</translation>
    </message>
    <message>
        <source>Failed to upload the file in the shared folder &quot;%1&quot;</source>
        <translation>Die Datei konnte nicht in den freigegebenen Ordner „%1“ hochgeladen werden</translation>
    </message>
    <message>
        <source>Storage information</source>
        <translation>Angaben zur Dateiablage</translation>
    </message>
    <message>
        <source>Storage limits and sizes not set by the server!</source>
        <translation>Der Server hat keine Grenzen und Größen der Dateiablage angegeben!</translation>
    </message>
    <message>
        <source>Overwrite file</source>
        <translation>Datei überschreiben</translation>
    </message>
    <message>
        <source>Such a file already exists. Overwrite it?</source>
        <translation>Diese Datei existiert bereits. Überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Upload as another file</source>
        <translation>Als andere Datei hochladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation>Dateisystemfehler</translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation>Kein Downloadordner festgelegt. Legen Sie ihn in den Einstellungen fest.</translation>
    </message>
    <message>
        <source>Can`t create directory %1</source>
        <translation>Der Ordner %1 kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>The file has reserved name as filename.</source>
        <translation>Die Datei hat einen reservierten Namen.</translation>
    </message>
    <message>
        <source>Download directory as...</source>
        <translation>Ordner herunterladen als...</translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation>Datei herunterladen als...</translation>
    </message>
    <message>
        <source>An error has occured during file download</source>
        <translation>Beim Herunterladen der Datei ist ein Fehler aufgetreten</translation>
    </message>
    <message>
        <source>Failed to download file &apos;%1&apos;.
Error text: %2</source>
        <translation>Die Datei „%1“ konnte nicht heruntergeladen werden.
Fehlertext: %2</translation>
    </message>
    <message>
        <source>Delete Confirmation</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Protected Directory</source>
        <translation>Geschützter Ordner</translation>
    </message>
    <message>
        <source>It is not possible to create a directory inside this folder.</source>
        <translation>In diesem Ordner kann kein Ordner erstellt werden.</translation>
    </message>
    <message>
        <source>Storage access error</source>
        <translation>Fehler beim Zugriff auf die Dateiablage</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer in the file storage; its access rights were not changed.</source>
        <translation>„%1“ ist nicht mehr in der Dateiablage; seine Zugriffsrechte wurden nicht geändert.</translation>
    </message>
    <message>
        <source>Storage object is not shared</source>
        <translation>Das Objekt ist nicht freigegeben</translation>
    </message>
    <message>
        <source>Unsubscribe?</source>
        <translation>Abo beenden?</translation>
    </message>
    <message>
        <source>No storage limit data</source>
        <translation>Keine Angaben zur Speichergrenze</translation>
    </message>
    <message>
        <source>Limit is exceeded: %1 of %2</source>
        <translation>Grenze überschritten: %1 von %2</translation>
    </message>
    <message>
        <source>Out of space: 0 %1 of %2</source>
        <translation>Kein Speicherplatz: 0 %1 von %2</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Available &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; of %3</source>
        <translation>Verfügbar: &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; von %3</translation>
    </message>
    <message>
        <source>Available %1 of %2</source>
        <translation>Verfügbar: %1 von %2</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation>
            <numerusform>... und %n weitere</numerusform>
            <numerusform>... und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of the folder &apos;%1&apos; could not be downloaded:</source>
        <translation>
            <numerusform>%n Datei des Ordners „%1“ konnte nicht heruntergeladen werden:</numerusform>
            <numerusform>%n Dateien des Ordners „%1“ konnten nicht heruntergeladen werden:</numerusform>
        </translation>
    </message>
    <message>
        <source>&apos;%1&apos;: %2</source>
        <translation>„%1“: %2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiteres</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Do you want to delete the following?</source>
        <translation>Möchten Sie Folgendes löschen?</translation>
    </message>
</context>
<context>
    <name>StyledMessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Switcher</name>
    <message>
        <source>Using custom setting</source>
        <translation>Eigene Einstellung</translation>
    </message>
    <message>
        <source>Using default setting</source>
        <translation>Standardeinstellung</translation>
    </message>
</context>
<context>
    <name>TalkWidget</name>
    <message>
        <source>No chat selected</source>
        <translation>Kein Chat ausgewählt</translation>
    </message>
    <message>
        <source>Chat Management</source>
        <translation>Chatverwaltung</translation>
    </message>
    <message>
        <source>Writing Message</source>
        <translation>Nachricht schreiben</translation>
    </message>
    <message>
        <source>Send Message</source>
        <translation>Nachricht senden</translation>
    </message>
    <message>
        <source>New Line</source>
        <translation>Neue Zeile</translation>
    </message>
    <message>
        <source>Search in Chats</source>
        <translation>In Chats suchen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Invite to chat...</source>
        <translation>Zum Chat einladen...</translation>
    </message>
    <message>
        <source>Send email...</source>
        <translation>E-Mail senden...</translation>
    </message>
    <message>
        <source>Add friend</source>
        <translation>Als Freund hinzufügen</translation>
    </message>
    <message>
        <source>Hide chat</source>
        <translation>Chat ausblenden</translation>
    </message>
    <message>
        <source>Activate chat</source>
        <translation>Chat aktivieren</translation>
    </message>
    <message>
        <source>Leave chat</source>
        <translation>Chat verlassen</translation>
    </message>
    <message>
        <source>Remove chat</source>
        <translation>Chat entfernen</translation>
    </message>
    <message>
        <source>Removing chat</source>
        <translation>Chat entfernen</translation>
    </message>
    <message>
        <source>Unable to close chat</source>
        <translation>Der Chat kann nicht geschlossen werden</translation>
    </message>
    <message>
        <source>Are you want remove chat? All chat history will removed</source>
        <translation>Möchten Sie den Chat entfernen? Der gesamte Chatverlauf wird gelöscht</translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation>Der Benutzer kann nicht zu den Freunden hinzugefügt werden</translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation>Der Benutzer kann nicht zu den Freunden hinzugefügt werden, da bereits ein Benutzer mit dieser Adresse existiert.</translation>
    </message>
    <message>
        <source>Join the room %1 and invite %2?</source>
        <translation>Dem Raum %1 beitreten und %2 einladen?</translation>
    </message>
    <message>
        <source>Join the room %1?</source>
        <translation>Dem Raum %1 beitreten?</translation>
    </message>
    <message>
        <source>Chat link</source>
        <translation>Chatlink</translation>
    </message>
</context>
<context>
    <name>TaskStatus</name>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>Angenommen</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>In-process</source>
        <translation>In Bearbeitung</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
</context>
<context>
    <name>TaskWidget</name>
    <message>
        <source>Rename...</source>
        <translation>Umbenennen...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Update Color...</source>
        <translation>Farbe ändern...</translation>
    </message>
    <message>
        <source>Create Project</source>
        <translation>Projekt erstellen</translation>
    </message>
    <message>
        <source>Folder &apos;%1&apos; is already exists!</source>
        <translation>Der Ordner „%1“ existiert bereits!</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is an illegal name for a folder!</source>
        <translation>„%1“ ist kein zulässiger Ordnername!</translation>
    </message>
    <message>
        <source>Folder limit is exceeded!</source>
        <translation>Die Ordnergrenze ist überschritten!</translation>
    </message>
    <message>
        <source>Rename Project</source>
        <translation>Projekt umbenennen</translation>
    </message>
    <message>
        <source>Removing Project</source>
        <translation>Projekt löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &lt;i&gt;%1&lt;/i&gt; project? It will also delete all inner projects folders and all tasks in them. This action is permanent!</source>
        <translation>Möchten Sie das Projekt &lt;i&gt;%1&lt;/i&gt; wirklich löschen? Dabei werden auch alle Unterprojekte und alle Aufgaben darin gelöscht. Dies kann nicht rückgängig gemacht werden!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Mailbox is in use</source>
        <translation>Der Ordner wird verwendet</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Копилка</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <source>No Deadline</source>
        <translation>Ohne Frist</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>[ current date ]</source>
        <translation>[ heutiges Datum ]</translation>
    </message>
    <message>
        <source>No Task Selected</source>
        <translation>Keine Aufgabe ausgewählt</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>My Tasks</source>
        <translation>Meine Aufgaben</translation>
    </message>
    <message>
        <source>No Assignee</source>
        <translation>Niemand zuständig</translation>
    </message>
    <message>
        <source>High Priority</source>
        <translation>Hohe Priorität</translation>
    </message>
    <message>
        <source>Has Attachments</source>
        <translation>Mit Anhängen</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete %n tasks?</source>
        <translation>
            <numerusform>Möchten Sie %n Aufgabe wirklich löschen?</numerusform>
            <numerusform>Möchten Sie %n Aufgaben wirklich löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Removing Task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>Failed to remove task</source>
        <translation>Die Aufgabe konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>Are you sure you want to delete task %1?</source>
        <translation>Möchten Sie die Aufgabe %1 wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>TasksUi::AssigneePickerWidget</name>
    <message>
        <source>Assignee</source>
        <translation>Zuständig</translation>
    </message>
    <message>
        <source>Assignee not found</source>
        <translation>Zuständige Person nicht gefunden</translation>
    </message>
</context>
<context>
    <name>TasksUi::CancelAction</name>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the version of another device is kept.</source>
        <translation>%1: Das Löschen wurde nicht ausgeführt; die Fassung eines anderen Geräts bleibt erhalten.</translation>
    </message>
</context>
<context>
    <name>TasksUi::CancellationBannerWidget</name>
    <message>
        <source>Cancellation of task</source>
        <translation>Absage der Aufgabe</translation>
    </message>
    <message>
        <source>Remove Task</source>
        <translation>Aufgabe entfernen</translation>
    </message>
</context>
<context>
    <name>TasksUi::CounterBannerWidget</name>
    <message>
        <source>New time proposed: %1</source>
        <translation>Neue Zeit vorgeschlagen: %1</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Review Changes</source>
        <translation>Änderungen prüfen</translation>
    </message>
</context>
<context>
    <name>TasksUi::CreateTaskWidget</name>
    <message>
        <source>Create task</source>
        <translation>Aufgabe erstellen</translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>No Date</source>
        <translation>Kein Datum</translation>
    </message>
    <message>
        <source>No Assignee</source>
        <translation>Niemand zuständig</translation>
    </message>
    <message>
        <source>Taskbox</source>
        <translation>Aufgabeneingang</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>Are you sure you want to close this task without saving?</source>
        <translation>Möchten Sie diese Aufgabe wirklich schließen, ohne zu speichern?</translation>
    </message>
    <message>
        <source>Do you want to save changes made to this Task?</source>
        <translation>Möchten Sie die Änderungen an dieser Aufgabe speichern?</translation>
    </message>
    <message>
        <source>Removing Task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this task?</source>
        <translation>Möchten Sie diese Aufgabe wirklich löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Application is about to quit. Do you want to save changes made to this Task?</source>
        <translation>Die Anwendung wird beendet. Möchten Sie die Änderungen an dieser Aufgabe speichern?</translation>
    </message>
    <message>
        <source>Unnamed Task</source>
        <translation>Unbenannte Aufgabe</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Lokaler Computer</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Dateiablage</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>It is not possible to attach file with size of 0</source>
        <translation>Eine Datei der Größe 0 kann nicht angehängt werden</translation>
    </message>
</context>
<context>
    <name>TasksUi::DropZoneWidget</name>
    <message>
        <source>Drag-n-drop your files to this area or &lt;a href=&quot;#choose&quot; style=&quot;text-decoration: none; color: %1;&quot;&gt;choose&lt;/a&gt; to attach</source>
        <translation>Ziehen Sie Ihre Dateien hierher oder &lt;a href=&quot;#choose&quot; style=&quot;text-decoration: none; color: %1;&quot;&gt;wählen&lt;/a&gt; Sie sie zum Anhängen aus</translation>
    </message>
</context>
<context>
    <name>TasksUi::EmbeddedModuleTaskProvider</name>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
</context>
<context>
    <name>TasksUi::EmbeddedModuleTaskWidget</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Create Task...</source>
        <translation>Aufgabe erstellen...</translation>
    </message>
    <message>
        <source>Mark as Not Done</source>
        <translation>Als nicht erledigt markieren</translation>
    </message>
    <message>
        <source>Mark as Done</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Choose the tasks to show</source>
        <translation>Anzuzeigende Aufgaben wählen</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Ansicht</translation>
    </message>
</context>
<context>
    <name>TasksUi::ListViewCategoryModel</name>
    <message>
        <source>Unscheduled</source>
        <translation>Ohne Termin</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
</context>
<context>
    <name>TasksUi::MoveAction</name>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
    <message>
        <source>%1: this move was not carried out (%2); the version of another device is kept (%3).</source>
        <translation>%1: Das Verschieben wurde nicht ausgeführt (%2); die Fassung eines anderen Geräts bleibt erhalten (%3).</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Auf einem anderen Gerät entfernt</translation>
    </message>
    <message>
        <source>%1: this move was not carried out; the task was removed on another device.</source>
        <translation>%1: Das Verschieben wurde nicht ausgeführt; die Aufgabe wurde auf einem anderen Gerät entfernt.</translation>
    </message>
</context>
<context>
    <name>TasksUi::ProjectItem</name>
    <message>
        <source>Taskbox</source>
        <translation>Aufgabeneingang</translation>
    </message>
</context>
<context>
    <name>TasksUi::ProjectPickerWidget</name>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Project not found</source>
        <translation>Projekt nicht gefunden</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Taskbox</source>
        <translation>Aufgabeneingang</translation>
    </message>
</context>
<context>
    <name>TasksUi::PublishAction</name>
    <message>
        <source>Removed on another device</source>
        <translation>Auf einem anderen Gerät entfernt</translation>
    </message>
    <message>
        <source>%1: this change was not sent; the task was removed on another device.</source>
        <translation>%1: Diese Änderung wurde nicht gesendet; die Aufgabe wurde auf einem anderen Gerät entfernt.</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Auf einem anderen Gerät geändert</translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation>%1: Diese Änderung wurde nicht gesendet (%2); die Fassung eines anderen Geräts bleibt erhalten (%3).</translation>
    </message>
</context>
<context>
    <name>TasksUi::ReplyBannerWidget</name>
    <message>
        <source>Task has been updated</source>
        <translation>Die Aufgabe wurde aktualisiert</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>A newer answer of this participant has been applied already</source>
        <translation>Eine neuere Antwort dieses Teilnehmers wurde bereits übernommen</translation>
    </message>
</context>
<context>
    <name>TasksUi::RequestBannerWidget</name>
    <message>
        <source>Scheduling request</source>
        <translation>Aufgabenanfrage</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskContextMenu</name>
    <message>
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>Choose date...</source>
        <translation>Datum wählen...</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Assignee...</source>
        <translation>Zuständig...</translation>
    </message>
    <message>
        <source>Duplicate...</source>
        <translation>Duplizieren...</translation>
    </message>
    <message>
        <source>Move...</source>
        <translation>Verschieben...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskDeadlineOptionLocale</name>
    <message>
        <source>No Date</source>
        <translation>Kein Datum</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Day After Tomorrow</source>
        <translation>Übermorgen</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Nächste Woche</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskItemHelper</name>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskListModel</name>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Deadline</source>
        <translation>Frist</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Organizer</source>
        <translation>Organisator</translation>
    </message>
    <message>
        <source>Assignee</source>
        <translation>Zuständig</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskPlaceholderWidget</name>
    <message>
        <source>No Tasks</source>
        <translation>Keine Aufgaben</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskPriorityLocale</name>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskTextFactory</name>
    <message>
        <source>Organizer:</source>
        <translation>Organisator:</translation>
    </message>
    <message>
        <source>Starts:</source>
        <translation>Beginn:</translation>
    </message>
    <message>
        <source>Ends:</source>
        <translation>Ende:</translation>
    </message>
    <message>
        <source>Attendees:</source>
        <translation>Teilnehmer:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskViewWidget</name>
    <message>
        <source>Organizer</source>
        <translation>Organisator</translation>
    </message>
    <message>
        <source>Assignee</source>
        <translation>Zuständig</translation>
    </message>
    <message>
        <source>Organizer is not set</source>
        <translation>Kein Organisator festgelegt</translation>
    </message>
</context>
<context>
    <name>TasksUi::TreeProjectModel</name>
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
</context>
<context>
    <name>TimeAndCommentWidget</name>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>TolvaneRunner</name>
    <message>
        <source>Maerlune report</source>
        <translation>Maerlune-Bericht</translation>
    </message>
    <message>
        <source>File %1 don`t exists</source>
        <translation>Die Datei %1 existiert nicht</translation>
    </message>
    <message>
        <source>The report was not sent: %1</source>
        <translation>Der Bericht wurde nicht gesendet: %1</translation>
    </message>
    <message>
        <source>The server could not be reached.</source>
        <translation>Der Server war nicht erreichbar.</translation>
    </message>
</context>
<context>
    <name>TransactionLauncher</name>
    <message>
        <source>Network error!</source>
        <translation>Netzwerkfehler!</translation>
    </message>
    <message>
        <source>Invalid response from server!</source>
        <translation>Ungültige Antwort vom Server!</translation>
    </message>
    <message>
        <source>Unknown response from server!</source>
        <translation>Unbekannte Antwort vom Server!</translation>
    </message>
</context>
<context>
    <name>TrustedAddressesLineEditWidget</name>
    <message>
        <source>An address, such as bob@example.com, or a whole domain, such as example.com</source>
        <translation>Eine Adresse wie bob@example.com oder eine ganze Domäne wie example.com</translation>
    </message>
    <message>
        <source>Invalid Pattern</source>
        <translation>Ungültiges Muster</translation>
    </message>
    <message>
        <source>Such Pattern Already Exists</source>
        <translation>Dieses Muster ist bereits vorhanden</translation>
    </message>
</context>
<context>
    <name>TrustedAddressesLineViewWidget</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>TrustedAddressesTab</name>
    <message>
        <source>Trusted Addresses</source>
        <translation>Vertrauenswürdige Adressen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
</context>
<context>
    <name>Ui_CalendarSettingsTab</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Default calendars</source>
        <translation>Standardkalender</translation>
    </message>
    <message>
        <source>Main calendar</source>
        <translation>Hauptkalender</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Working Days</source>
        <translation>Arbeitstage</translation>
    </message>
    <message>
        <source>First Day of the Week</source>
        <translation>Erster Wochentag</translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation>Arbeitsstunden</translation>
    </message>
    <message>
        <source>Event reminder</source>
        <translation>Terminerinnerung</translation>
    </message>
    <message>
        <source>via E-mail</source>
        <translation>per E-Mail</translation>
    </message>
    <message>
        <source>via IM</source>
        <translation>per Chat</translation>
    </message>
    <message>
        <source>via Phone Call</source>
        <translation>per Anruf</translation>
    </message>
    <message>
        <source>via Maerlune</source>
        <translation>über Maerlune</translation>
    </message>
    <message>
        <source>Free/busy publishing</source>
        <translation>Frei/Gebucht veröffentlichen</translation>
    </message>
    <message>
        <source>Days to Publish</source>
        <translation>Zu veröffentlichende Tage</translation>
    </message>
</context>
<context>
    <name>Ui_ContactSettingsTab</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Default contacts folder</source>
        <translation>Standardordner für Kontakte</translation>
    </message>
    <message>
        <source>Main folder</source>
        <translation>Hauptordner</translation>
    </message>
    <message>
        <source>Use server search</source>
        <translation>Serversuche verwenden</translation>
    </message>
    <message>
        <source>Enable Domain book load</source>
        <translation>Domänenadressbuch laden</translation>
    </message>
</context>
<context>
    <name>Ui_EventComposerDialog</name>
    <message>
        <source>Edit calendar event</source>
        <translation>Termin bearbeiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Send Requests</source>
        <translation>Einladungen senden</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Event name</source>
        <translation>Name des Termins</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>Optional attendees:</source>
        <translation>Optionale Teilnehmer:</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>All-Day Event</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Сlosest available slot</source>
        <translation>Nächster freier Zeitraum</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Add Conference</source>
        <translation>Konferenz hinzufügen</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Reminders of this program are off: turn on “via Maerlune” in Settings, Calendar.</source>
        <translation>Die Erinnerungen dieses Programms sind aus: Schalten Sie „über Maerlune“ unter Einstellungen, Kalender ein.</translation>
    </message>
</context>
<context>
    <name>Ui_MailReaderWidget</name>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation>Allen antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Convert to Event</source>
        <translation>In Termin umwandeln</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>Ui_NotificationTab</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Banner</source>
        <translation>Banner</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Blinking application icons</source>
        <translation>Blinkende Programmsymbole</translation>
    </message>
    <message>
        <source>Emails</source>
        <translation>E-Mails</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Add to friends</source>
        <translation>Als Freund hinzufügen</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>Dienstprogramme</translation>
    </message>
    <message>
        <source>  -</source>
        <translation>  -</translation>
    </message>
    <message>
        <source>Show place</source>
        <translation>Anzeigeort</translation>
    </message>
</context>
<context>
    <name>Ui_SignatureAndFontTab</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Signature after reply</source>
        <translation>Signatur nach der Antwort</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signatur</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Choose your own font</source>
        <translation>Eigene Schrift wählen</translation>
    </message>
</context>
<context>
    <name>UndockWidget</name>
    <message>
        <source>Dock</source>
        <translation>Andocken</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Abdocken</translation>
    </message>
</context>
<context>
    <name>UnreadMessagesSeparator</name>
    <message>
        <source>Unread messages</source>
        <translation>Ungelesene Nachrichten</translation>
    </message>
</context>
<context>
    <name>UpdateAttendeePartstatNotifyBlock</name>
    <message>
        <source>Updating the status of invitees</source>
        <translation>Status der Eingeladenen aktualisieren</translation>
    </message>
    <message>
        <source>Update attendee status</source>
        <translation>Teilnehmerstatus aktualisieren</translation>
    </message>
    <message>
        <source>A newer answer of this participant has been applied already</source>
        <translation>Eine neuere Antwort dieses Teilnehmers wurde bereits übernommen</translation>
    </message>
</context>
<context>
    <name>UpdateManager</name>
    <message>
        <source>Can`t open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The setup command could not be started: %1</source>
        <translation>Das Installationsprogramm konnte nicht gestartet werden: %1</translation>
    </message>
</context>
<context>
    <name>UpdaterForm</name>
    <message>
        <source>An Update Available!</source>
        <translation>Ein Update ist verfügbar!</translation>
    </message>
    <message>
        <source>A new version of Maerlune available!</source>
        <translation>Eine neue Version von Maerlune ist verfügbar!</translation>
    </message>
    <message>
        <source>No, remind me later</source>
        <translation>Nein, später erinnern</translation>
    </message>
    <message>
        <source>Download and install</source>
        <translation>Herunterladen und installieren</translation>
    </message>
    <message>
        <source>A new version %1 of Maerlune available!</source>
        <translation>Die neue Version %1 von Maerlune ist verfügbar!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Downloading - </source>
        <translation>Wird heruntergeladen – </translation>
    </message>
    <message>
        <source>Maerlune Update</source>
        <translation>Maerlune-Update</translation>
    </message>
    <message>
        <source>Invalid update package. Try to update again</source>
        <translation>Ungültiges Update-Paket. Versuchen Sie es erneut</translation>
    </message>
</context>
<context>
    <name>UploadManager</name>
    <message>
        <source>File %1 not found.</source>
        <translation>Die Datei %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Network error: %1 (%2)</source>
        <translation>Netzwerkfehler: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>UserInfoWidget</name>
    <message>
        <source>Profession</source>
        <translation>Beruf</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation>Privatadresse</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>No information is available for this user</source>
        <translation>Zu diesem Benutzer liegen keine Angaben vor</translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation>Details ausblenden</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Details anzeigen</translation>
    </message>
</context>
<context>
    <name>UserMemberDelegate</name>
    <message>
        <source>Member</source>
        <translation>Mitglied</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Inhaber</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Last seen recently</source>
        <translation>Zuletzt kürzlich online</translation>
    </message>
    <message>
        <source>Last seen at %1</source>
        <translation>Zuletzt online um %1</translation>
    </message>
    <message>
        <source>Last seen yesterday at %1</source>
        <translation>Zuletzt online gestern um %1</translation>
    </message>
    <message>
        <source>Last seen %1</source>
        <translation>Zuletzt online am %1</translation>
    </message>
    <message>
        <source>Last seen in year %1</source>
        <translation>Zuletzt online im Jahr %1</translation>
    </message>
</context>
<context>
    <name>VCardHandlerImpl</name>
    <message>
        <source>Unable to find any vCard information in a file.</source>
        <translation>In der Datei wurden keine vCard-Daten gefunden.</translation>
    </message>
    <message>
        <source>This file contains multiple vCard objects and it import of such files is not supported at the moment. Please select a file containing only 1 vCard object.</source>
        <translation>Diese Datei enthält mehrere vCard-Objekte; der Import solcher Dateien wird derzeit nicht unterstützt. Bitte wählen Sie eine Datei mit nur einem vCard-Objekt.</translation>
    </message>
    <message>
        <source>Failed to find Folder %1 to save vCard to.</source>
        <translation>Der Ordner %1 zum Speichern der vCard wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Local vCard save failed!</source>
        <translation>Die vCard konnte nicht lokal gespeichert werden!</translation>
    </message>
</context>
<context>
    <name>VideoPlayer</name>
    <message>
        <source>Video playback failed. If this is not a network issue, please check if your system has sufficient video codecs installed.</source>
        <translation>Die Videowiedergabe ist fehlgeschlagen. Wenn es nicht am Netzwerk liegt, prüfen Sie bitte, ob auf Ihrem System die nötigen Videocodecs installiert sind.</translation>
    </message>
</context>
<context>
    <name>VoiceMessageView</name>
    <message>
        <source>No Voice Messages</source>
        <translation>Keine Sprachnachrichten</translation>
    </message>
    <message>
        <source>Voice message</source>
        <translation>Sprachnachricht</translation>
    </message>
    <message>
        <source>The file could not be saved</source>
        <translation>Die Datei konnte nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>VoiceMessageWidget</name>
    <message>
        <source>00:00</source>
        <translation>00:00</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Send record</source>
        <translation>Aufnahme senden</translation>
    </message>
</context>
<context>
    <name>WarningOutsideAddressDomainWidget</name>
    <message>
        <source>&lt;span style=&quot;font-weight: 700&quot;&gt;Attention.&lt;/span&gt; Some addresses are outside your domain. Make sure the people you want are listed.</source>
        <translation>&lt;span style=&quot;font-weight: 700&quot;&gt;Achtung.&lt;/span&gt; Einige Adressen liegen außerhalb Ihrer Domäne. Prüfen Sie, ob die richtigen Personen eingetragen sind.</translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>Copy Image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <source>Copy Image link</source>
        <translation>Bildadresse kopieren</translation>
    </message>
    <message>
        <source>Save Image as ...</source>
        <translation>Bild speichern unter ...</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Left To Right</source>
        <translation>Von links nach rechts</translation>
    </message>
    <message>
        <source>Right To Left</source>
        <translation>Von rechts nach links</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation>Dateisystemfehler</translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation>Kein Downloadordner festgelegt. Legen Sie ihn in den Einstellungen fest.</translation>
    </message>
</context>
<context>
    <name>X2AuthMethodsForm</name>
    <message>
        <source>Notification on my device</source>
        <translation>Benachrichtigung auf meinem Gerät</translation>
    </message>
    <message>
        <source>Text message</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Biometric check</source>
        <translation>Biometrische Prüfung</translation>
    </message>
    <message>
        <source>Phone call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Authenticator app</source>
        <translation>Authenticator-App</translation>
    </message>
    <message>
        <source>Maerlune</source>
        <translation>Maerlune</translation>
    </message>
</context>
<context>
    <name>XIMSSHttpConnection</name>
    <message>
        <source>Error parsing the response from %1</source>
        <translation>Fehler beim Lesen der Antwort von %1</translation>
    </message>
    <message>
        <source>SSL handshake failed: %1</source>
        <translation>SSL-Handshake fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>Verbindung geschlossen</translation>
    </message>
</context>
<context>
    <name>XIMSSHttpReply</name>
    <message>
        <source>Operation canceled</source>
        <translation>Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation>Fehler beim Übertragen von %1 – Antwort des Servers: %2</translation>
    </message>
</context>
<context>
    <name>XIMSSNetworkManager</name>
    <message>
        <source>Network reply was canceled!</source>
        <translation>Die Netzwerkantwort wurde abgebrochen!</translation>
    </message>
    <message>
        <source>Network failed: %1.</source>
        <translation>Netzwerkfehler: %1.</translation>
    </message>
    <message>
        <source>Empty data received!</source>
        <translation>Leere Daten empfangen!</translation>
    </message>
    <message>
        <source>XIMSS protocol is not supported by server!</source>
        <translation>Der Server unterstützt das XIMSS-Protokoll nicht!</translation>
    </message>
</context>
</TS>
