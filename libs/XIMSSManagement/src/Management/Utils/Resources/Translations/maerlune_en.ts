<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>ACLDialog</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include subfolders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name or e-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available only to me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available to %1 user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current text is empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current peer already exists!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutTab</name>
    <message>
        <source>Maerlune %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on Qt %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unified Communication Solution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>© 2019–%1 The Maerlune developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update isn&apos;t available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are currently no updates available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t check available version. Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AbstractCommand</name>
    <message>
        <source>Failed server operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed DB operation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountACLSettingsTab</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access Control List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delegate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountACLWidget</name>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountListModel</name>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server version</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountSettingsTab</name>
    <message>
        <source>Add Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bind Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password recovery E-mail:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the account %1 from this computer?

You are signed out, and its mail, calendars and contacts kept here are deleted with the changes not yet sent to the server. The account itself stays on the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionBar</name>
    <message>
        <source>Go to Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionBarContextMenu</name>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActiveSessionInfoWidget</name>
    <message>
        <source>Log Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddressBookReader</name>
    <message>
        <source>Failed to load contact</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddressBookRemove</name>
    <message>
        <source>%1: this removal was not carried out; the version of another device is kept (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddressBookSave</name>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this change was not sent; the contact was removed on another device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgentConnectionDbProvider</name>
    <message>
        <source>No keyring is running (%1). Account passwords and sessions are not saved on this computer: you will be asked for your password at the next sign-in.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgentManager</name>
    <message>
        <source>Such user already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save account to database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed DB operation for account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passwords are not saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnsweringMachineWidget</name>
    <message>
        <source>Auto-reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answering machine contact list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start date time greater then end date time! Current settings of &apos;Answering machine&apos; is not save!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connection to the server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answering Machine</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Hold %1 to Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchivingRuleWidget</name>
    <message>
        <source>days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachCardWidget</name>
    <message>
        <source>Select Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachStorageWidget</name>
    <message>
        <source>Maerlune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected: 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach as link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentDelegate</name>
    <message>
        <source>No Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File doesn&apos;t exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is no longer available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage file is no longer available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is too big</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured, try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentList</name>
    <message>
        <source>Voice message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentsContainerWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n more attachment(s) of this message are not shown.</source>
        <translation>
            <numerusform>%n more attachment of this message is not shown.</numerusform>
            <numerusform>%n more attachments of this message are not shown.</numerusform>
        </translation>
    </message>
    <message>
        <source>Unnamed attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>... and %n more.</source>
        <translation>
            <numerusform>... and %n more.</numerusform>
            <numerusform>... and %n more.</numerusform>
        </translation>
    </message>
    <message>
        <source>Download error</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n attachment(s) could not be downloaded:</source>
        <translation>
            <numerusform>%n attachment could not be downloaded:</numerusform>
            <numerusform>%n attachments could not be downloaded:</numerusform>
        </translation>
    </message>
    <message>
        <source>Open attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Download Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file storage is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload the file &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero-byte file can not be attached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero-byte file &quot;%1&quot; can not be attached </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttendeeButtonBase</name>
    <message>
        <source>(Not necessary)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttendesScheduleWidget</name>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dd/MM/yyyy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioConferenceProviderFactory</name>
    <message>
        <source>Audio Conference</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioRecorder</name>
    <message>
        <source>Get default input device failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio containers is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don`t support default audio container %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set default audio device failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio record allready started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio file type don`t defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t create audio file %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthFormLogin</name>
    <message>
        <source>Log In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recover Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port is not valid! Port must be greater than zero and less or equal to &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User &apos;%1&apos; already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password Recovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable connect to server, connection timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect username or password.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthFormRecoverPassword</name>
    <message>
        <source>Recover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authorization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password recovery success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instructions on how to recover your password has been sent to your backup E-mail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No account was found on the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm user name is correct or contact your local administrator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup E-mail has not been set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To restore access to your account, please contact the your local administrator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network operation has failed. Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthFormX2AuthConfirm</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The verification code is not correct. Please check it and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The verification code is not correct and no attempts are left. Cancel and sign in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of attempts: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthFormX2AuthStart</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter verification code from your device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code has been sent by &lt;b&gt;%1&lt;/b&gt;. Please enter it below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for a call to &lt;b&gt;%1&lt;/b&gt;. The authorization code will be dictated to you. Please enter it below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code has been sent to &lt;b&gt;%1&lt;/b&gt;. Please enter it below.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthorizationForm</name>
    <message>
        <source>Maerlune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maerlune %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two-factor Authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select additional authentication method</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutoarchiveTab</name>
    <message>
        <source>There are no rules for transferring to local folders for this account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure rules for automatic transfer of messages to folders for local storage. This will help you save server space allocated to your account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic mail archiving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transferring emails from your account to your computer to free up your mailbox.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emails from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autoarchive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AvailableTimeSlotMenu</name>
    <message>
        <source>Unable to fetch schedule information: Work days are not set!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No free slots until %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading Schedule...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load More</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AvatarViewerWindow</name>
    <message>
        <source>Save image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BaseContactsPeerModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BaseEmailNotifyBlock</name>
    <message>
        <source>&lt;icon&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BindMobileDeviceDialog</name>
    <message>
        <source>Bind mobile device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point your device camera at the QR code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR code generation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLI</name>
    <message>
        <source>Locale</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarColorPickerWidget</name>
    <message>
        <source>Calendar Color Picker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select calendar color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarCounterNotifyBlock</name>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has proposed a new time %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You declined a new time proposal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarEventMenu</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to E-mail...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to Task...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarEventNotifyBlock</name>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduling request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply to your scheduling request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main calendar &apos;%1&apos; doesn&apos;t exist. Set it in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Participation in Event &lt;i&gt;%1&lt;/i&gt; has been confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar event &lt;i&gt;%1&lt;/i&gt; added as tentative.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Participation in event &lt;i&gt;%1&lt;/i&gt; has been declined.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarFolderActions</name>
    <message>
        <source>Open ICS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ICS File (*.ics)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Event...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Event...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Calendar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Calendar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Calendar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+Backspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to rename Calendar while offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select Calendar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating new calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renaming %1 calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(The deleted calendar is the main one, the main calendar will be replaced with the default one.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete “%1” folder? It will also delete all nested Calendar folders and all Events in them. This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing Calendar folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the calendar file...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarItemModel</name>
    <message>
        <source>Server Calendars</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarListView</name>
    <message>
        <source>No events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Earlier Events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Upcoming Events</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarNotificationHint</name>
    <message>
        <source>You have added the event to the hidden calendar </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch on this Calendar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarPrintPageComposer</name>
    <message>
        <source>Page %1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> not found!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarSearchWidget</name>
    <message>
        <source>Search Events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarSettingsTab</name>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarViewPrinterDialog</name>
    <message>
        <source>Print Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to prepare print preview due to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarWidget</name>
    <message>
        <source>Search Events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Context</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe to calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To create an Event you need to select Calendar first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insufficient rights to create a calendar event!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide or show the calendars</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarsManager</name>
    <message>
        <source>Failed to create default calendar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallHistoryModel</name>
    <message>
        <source>Incoming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> sec</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallManager</name>
    <message>
        <source>Failed to load the Calls module</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get local IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read call history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed db operation in calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call reject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call update reject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call update accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>call kill</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallProcessForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caller is holding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen demo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call finished. Call duration was %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Declined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallSession</name>
    <message>
        <source>Invalid codecs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to negotiate common codecs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The other side&apos;s address cannot take media: nothing is sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The other side&apos;s media do not reach us: sending stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The call ended: nothing arrived from the other side for %1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your screen cannot be shared: the call sends no picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your camera cannot be opened: the call sends no picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallSessionStorage</name>
    <message>
        <source>The call ended: the connection to the server was lost</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallsWidget</name>
    <message>
        <source>Calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call confirmation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Call this number?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no connection to the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore the connection or try again later</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CanceledEventNotifyBlock</name>
    <message>
        <source>Cancellation of meeting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove event from calendar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Card</name>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardEditForm</name>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;User Avatar&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entered date is not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Email Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P.O. Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postal Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardEditorDialog</name>
    <message>
        <source>Edit Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account keeps no contacts, so its own card cannot be saved. Your changes were not kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maerlune is not connected to the server, so your own card cannot be saved now. Your changes were not kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardGroupEditorDialog</name>
    <message>
        <source>Edit Group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardViewForm</name>
    <message>
        <source>Remove Friend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add as Friend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add as Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User display name is not set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateDownloadDialog</name>
    <message>
        <source>Certificate downloading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Certificate...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificates have been downloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateDownloader</name>
    <message>
        <source>the server answered %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the transfer timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server could not be reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server&apos;s certificate was not accepted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>network error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download of the certificate could not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S/MIME unlock failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateGenerateDialog</name>
    <message>
        <source>Generate certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password is empty</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateModel</name>
    <message>
        <source>Undefined organisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Until</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateSettingsTab</name>
    <message>
        <source>Maerlune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate create failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateViewForm</name>
    <message>
        <source>Certificate is not selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you have certificate installed to this account, you can download it by clicking &lt;i&gt;Download&lt;/i&gt; button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Or you can create a new certificate by clicking &lt;i&gt;%1&lt;/i&gt; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Issued To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Issued By</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State/Province</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Till</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangePasswordWidget</name>
    <message>
        <source>Password Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reenter Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passwords do not match!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change password for account %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current password cannot be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to change password while offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your password has been changed successfully.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatContainer</name>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured during chat initialization.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>typing</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n participant(s): %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Connecting to chat ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected from a chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed connected to chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multichat subject can`t be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do Not Disturb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Be Right Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In a Meeting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out to Lunch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Away</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatCreateContactPickerForm</name>
    <message>
        <source>Choose participants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can skip this step and add participant later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no such contact in your address books.

You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatFeedWidget</name>
    <message>
        <source>Drag-n-drop your files to this area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no chat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatFiles</name>
    <message>
        <source>Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatHeaderWidget</name>
    <message>
        <source>Chat history is loading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>recording voice message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>typing</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n member</numerusform>
            <numerusform>%n members</numerusform>
        </translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not all messages loaded</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatInvitationForm</name>
    <message>
        <source>%1 invites you to chat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatItem</name>
    <message>
        <source>Saved Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deleted message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatItemForm</name>
    <message>
        <source>Draft:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatListWidget</name>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search in Chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For 1 hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For 3 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For 1 day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute forever</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The whole content of this chat will be permanently deleted. Proceed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This chat will be deleted from your chat list. Proceed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatParticipantDelegate</name>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moderator</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatParticipantsModel</name>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moderator</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatQmlConnector</name>
    <message>
        <source>Open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This link was not opened: links of this kind are not opened from chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Forwarded from %1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[In reply to %1]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatSelectorWidget</name>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatV2Bridges</name>
    <message>
        <source>Chat history not stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk is full: the messages fetched from the server could not be stored. They are stored as soon as there is space again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatV2ConferenceProviderFactory</name>
    <message>
        <source>Conference %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatV2SettingsTab</name>
    <message>
        <source>Chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to group without invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When somebody add you to the group you will became the member immediately, without any additional confirmation </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When somebody add you to the group you will able to choose accept or decline your membership</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatV2TextEdit</name>
    <message>
        <source>Formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatV2Widget</name>
    <message>
        <source>This chat will be deleted from your chat list. Proceed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 joined the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You removed %1 from the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 removed %2 from the group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatViewController</name>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommonEventActions</name>
    <message>
        <source>All events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This instance only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to edit all events in series or this instance only?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insufficient rights to create a calendar event!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to copy all events in series or this instance only?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to delete all events in series or this instance only?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm deletion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this event &apos;%1&apos; and send response to attendees?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this event &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save the changes and notify the attendees?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save and notify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don’t save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept this event &apos;%1&apos; and send response to attendees?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept this event &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm tentative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative this event &apos;%1&apos; and send response to attendees?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative this event &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline this event &apos;%1&apos; and send response to attendees?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline this event &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompactContactSelectionWidget</name>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConferenceChat</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConferenceGrid</name>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show only one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous view</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConferenceMemberView</name>
    <message>
        <source>Participants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no results for your search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Invites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Participants: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConferencePickerWidget</name>
    <message>
        <source>Create Conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to fetch conference information</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConferenceWidget</name>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main and horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main and vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conference could not be set up: the server&apos;s answer was not understood.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conference&apos;s media could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maerlune | Conference: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conference could not be set up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the conference was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The media connection to the conference failed and could not be restored. You have left the conference.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionManager</name>
    <message>
        <source>Invalid response from remote server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network service error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XIMSS protocol is not supported by remote server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown response from remote server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote server did not complete pre session transaction!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactFolderActions</name>
    <message>
        <source>Create...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to rename Folder while offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select Address book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Folder?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You sure you want to delete Folder “%1”? This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select address book folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactPeerItemDelegate</name>
    <message numerus="yes">
        <source>%n members</source>
        <translation>
            <numerusform>%n member</numerusform>
            <numerusform>%n members</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ContactPickerWidget</name>
    <message>
        <source>Enter name or E-mail</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactPreviewWidget</name>
    <message>
        <source>Copy E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add E-mail to existing Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail Copied!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to preview contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default contact box doesn&apos;t exist. Please, check your Contacts settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user is not in your contact list. Create new contact?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trusted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactSettingsTab</name>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactsFolderModel</name>
    <message>
        <source>Buddies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simple Address Books</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactsSearchWidget</name>
    <message>
        <source>Search Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactsWidget</name>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No results found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To view or edit contact info, click onto user in the middle section of this window. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add as Friend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from Friends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change group...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe to folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Friend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Displaying %n peers</source>
        <translation>
            <numerusform>Displaying %n peer</numerusform>
            <numerusform>Displaying %n peers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %n peers</source>
        <translation>
            <numerusform>Found %n peer</numerusform>
            <numerusform>Found %n peers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %1 out of %n peers</source>
        <translation>
            <numerusform>Found %1 out of %n peer</numerusform>
            <numerusform>Found %1 out of %n peers</numerusform>
        </translation>
    </message>
    <message>
        <source>Select address book folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select address book folder or simple address book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough rights to create a contact!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough rights to create a contact group!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove group?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove this group? This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove contact?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove contacts?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove this user from your contact list? This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove this users from your contact list? This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to add user to friend list because it is missing an email. Would you like to set email now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove friend?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove friends?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove this user from your friend list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove this users from your friend list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user doesn&apos;t seem to belong to your friend list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Group...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VCard (*.vcf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContentAudio</name>
    <message>
        <source>Audio record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> loading ERROR!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContentImage</name>
    <message>
        <source>Failed to fetch image preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy selected text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContextMenuFilteringEmailByDates</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>During Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Between Dates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CoreForm</name>
    <message>
        <source>Show/Hide Maerlune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finishing Maerlune...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peer:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateGroupController</name>
    <message>
        <source>Create Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Connection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateP2PWidget</name>
    <message>
        <source>Create Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no such contact in your address books.

You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateStorageDirWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parent Mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateTaskWidget</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CryptoManager</name>
    <message>
        <source>Failed to decrypt certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to encrypt certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to add certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The private key needs a password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t parse certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t open file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed db operation in cpyto</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CurrentDeviceWidget</name>
    <message>
        <source>This Device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CustomAclMenu</name>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DBErrorInfo</name>
    <message>
        <source>empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error type: &apos;%1&apos;; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database text: &apos;%1&apos;; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Driver text: &apos;%1&apos;; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Native error code: &apos;%1&apos;; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text: &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DebugInfoWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeliveryNotify</name>
    <message>
        <source>Your E-mail has been delivered!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been delivered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your E-mail has been relayed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been relayed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your E-mail could not be delivered!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 could not be delivered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your E-mail has been delayed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been delayed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your E-mail has been expanded!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been expanded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your E-mail has not been delivered!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has not been delivered.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicesSettingsTab</name>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialerSettingsTab</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternative contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dialer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialerWidget</name>
    <message>
        <source>DialerWidget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peer or phone number...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogItem</name>
    <message>
        <source>Calendar alarm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogsManager</name>
    <message>
        <source>Failed DB operation for chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t create chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>signal bind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failded to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groupchat has been removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to send message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read chat parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>update chat subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to delete chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to create Group Chat while offline!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create multichat network error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create chat: unknown error has occured!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DirectoryBook</name>
    <message>
        <source>Failed db operation in directory book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read directory book</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DirectoryPeerEditForm</name>
    <message>
        <source>Display Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DividerDate</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DividerGap</name>
    <message>
        <source>Loading messages…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages could not be loaded. Click to try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DividerUnread</name>
    <message>
        <source>Unread messages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DomainBook</name>
    <message>
        <source>Failed db operation in Domain Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read domain book</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DomainBookReader</name>
    <message>
        <source>Failed db operation in domain book</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DownloadedFileOpener</name>
    <message>
        <source>&quot;%1&quot; is a program or a launcher and may run on this computer. Open it anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditWebView</name>
    <message>
        <source>Spelling suggestions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to dictionary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste text only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Row Above</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Row Below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Column Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ElidedLabel</name>
    <message>
        <source>Copy selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmailCommand</name>
    <message>
        <source>Failed to </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmailCommandSend</name>
    <message>
        <source>Failed to encrypt email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmailExporter</name>
    <message>
        <source>The account has no mail service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import path cannot be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local folder %1 cannot be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The E-mails of %1 could not be stored locally; nothing was removed from the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not every E-mail was downloaded; the server copies were kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The account has no mail service; the server copies were kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 was not removed from the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n E-mail(s) were not removed from the server.</source>
        <translation>
            <numerusform>%n E-mail was not removed from the server.</numerusform>
            <numerusform>%n E-mails were not removed from the server.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EmailImporter</name>
    <message>
        <source>The files of the message could not be prepared for the upload.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message could not be put into %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The account has no mail service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message could not be stored in the account&apos;s mail cache.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message could not be sent to the server.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmailLocalStorageSystem</name>
    <message>
        <source>Archive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmailMenu</name>
    <message>
        <source>Reply...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply All...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward as attachment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward inline...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redirect...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put a tag...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to server...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to local...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to server...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to local...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Email...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print mail...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email source code...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark to delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmark to delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Spam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search by subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forwarding E-mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to forward them?</source>
        <translation>
            <numerusform>You have selected %n E-mail
Are you sure you want to forward it?</numerusform>
            <numerusform>You have selected %n E-mails
Are you sure you want to forward them?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>You chose %n mails for deleting.

</source>
        <translation>
            <numerusform>You chose %n mail for deleting.

</numerusform>
            <numerusform>You chose %n mails for deleting.

</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>There are %n local mails among them.
Local mails will be deleted permanently.</source>
        <translation>
            <numerusform>There is %n local mail among them.
Local mails will be deleted permanently.</numerusform>
            <numerusform>There are %n local mails among them.
Local mails will be deleted permanently.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>There are %n server E-mails
Are you sure you want to delete them from server?</source>
        <translation>
            <numerusform>There is %n server E-mail
Are you sure you want to delete it from server?</numerusform>
            <numerusform>There are %n server E-mails
Are you sure you want to delete them from server?</numerusform>
        </translation>
    </message>
    <message>
        <source>Are you sure you want to delete this E-mail from server?</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to delete them from server?</source>
        <translation>
            <numerusform>You have selected %n E-mail
Are you sure you want to delete it from server?</numerusform>
            <numerusform>You have selected %n E-mails
Are you sure you want to delete them from server?</numerusform>
        </translation>
    </message>
    <message>
        <source>You chose local mail for deleting.
This operation cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>You chose %n local mails for deleting.
This operation cannot be undone.</source>
        <translation>
            <numerusform>You chose %n local mail for deleting.
This operation cannot be undone.</numerusform>
            <numerusform>You chose %n local mails for deleting.
This operation cannot be undone.</numerusform>
        </translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed E-mail Mailbox is not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mailbox for removed E-emails hasn&apos;t been found for the current user. Mailbox &apos;%1&apos; most likely has been renamed or removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove all tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save emails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redirecting E-mail(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to redirect them?</source>
        <translation>
            <numerusform>You have selected %n E-mail
Are you sure you want to redirect it?</numerusform>
            <numerusform>You have selected %n E-mails
Are you sure you want to redirect them?</numerusform>
        </translation>
    </message>
    <message>
        <source>Recall email?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to recall the email?
All recipients will have this email deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmailMoveWidget</name>
    <message>
        <source>Remote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Mailbox</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmailSender</name>
    <message>
        <source>%1 on behalf of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmbeddedModuleCalendarProvider</name>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmbeddedModuleCalendarWidget</name>
    <message>
        <source>My Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create event</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorMessageWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventAllDayFormDelegate</name>
    <message>
        <source>(No Title)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventBlockFormDelegate</name>
    <message>
        <source>(No Title)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventComposerDialog</name>
    <message>
        <source>Local Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exception of %1 calendar event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event Composer Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event Start datetime must be set before event End datetime.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event recurrence &lt;b&gt;End by&lt;/b&gt; date must be set after event &lt;b&gt;Start&lt;/b&gt; date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event recurrence &lt;b&gt;End by&lt;/b&gt; date must be set after event &lt;b&gt;End&lt;/b&gt; date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File transfer is still in progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days of the week not selected by frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar don`t selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t find calendar %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publish event and exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 weeks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 weeks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventForwardWidget</name>
    <message>
        <source>Forward event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose to whom you want to forward the event from the domain book or enter email in the search field.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventLineDelegate</name>
    <message>
        <source>(No Title)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> days</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventPreviewFactory</name>
    <message>
        <source>all day</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventReplyWidget</name>
    <message>
        <source>Do not send a response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send the response now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Response  with comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Propose new time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventTextFactory</name>
    <message>
        <source>(Exception)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendees:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventViewDialog</name>
    <message>
        <source>Convert to E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organizer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(No Title)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeedMessageActions</name>
    <message>
        <source>Message is not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat is not found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileDirPathLabel</name>
    <message>
        <source>My Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileInfoForm</name>
    <message>
        <source>&lt; File Preview &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; File Type and Size &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; Date &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directories:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; Directory Count &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; File Count &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; File ACL &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available only to me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available to %1 user(s)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSizeValidator</name>
    <message>
        <source>No Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available size is less than 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path is not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No space available</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTransferHistoryWidget</name>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In&#xa0;Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &apos;%1&apos; doesn&apos;t exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos; in folder &apos;%2&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open folder &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files have been sent or received yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileTransferWidget</name>
    <message>
        <source>Open Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileUploadManager</name>
    <message>
        <source>The account is gone.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileView</name>
    <message>
        <source>&quot;%1&quot; is a program. Do you want to run it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderManager</name>
    <message>
        <source>calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed db operation in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read %1 acl rights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get %1 list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read %1 subscriptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to update %1 subscriptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get %1 subscriptions list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This name &apos;%1&apos; already exists.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderReader</name>
    <message>
        <source>reopen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed DB operation for %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ForwardMessage</name>
    <message>
        <source>Forwarded from:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullParticipantFrame</name>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CC:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BCC:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GanttUsersList</name>
    <message>
        <source>Optional participants:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required participants:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralSettingsTab</name>
    <message>
        <source>Classic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>high DPI scaling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing the %1 requires a restart of the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to an account to send feedback with the log files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High DPI scaling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holiday look&amp;&amp;feel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help Developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We would love to hear your thoughts, suggestions, questions or any issues you have encountered while using application. Your feedback will help us make application even better. To send a message, please use form below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenericErrorInfo</name>
    <message>
        <source>Error text: &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenericUserChatDelegate</name>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n member</numerusform>
            <numerusform>%n members</numerusform>
        </translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenitiveCaseMonthName</name>
    <message>
        <source>January</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>February</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>March</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>April</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>June</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>July</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>August</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>September</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>October</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>November</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>December</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupChatCreateWidget</name>
    <message>
        <source>Group name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupChatEditWidget</name>
    <message>
        <source>Group name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat photo size is too large</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupChatInviteWidget</name>
    <message>
        <source>Add members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add by Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no such contact in your address books.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupChatPermissionsWidget</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions for members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show previous history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Forwarding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guest Members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit or Delete Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin Messages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupChatViewWidget</name>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending invitations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1 from the group?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show More</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation type="unfinished">
            <numerusform>%n member</numerusform>
            <numerusform>%n members</numerusform>
        </translation>
    </message>
    <message>
        <source>Group Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Invites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel invitation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be removed from the group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupContactForm</name>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupEditForm</name>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupInvitationUrlHandler</name>
    <message>
        <source>Failed to join group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupPhotoPicker</name>
    <message>
        <source>Select group avatar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image files (*.jpg *.jpeg *.png *.webp)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupPhotoViewerWindow</name>
    <message>
        <source>Save image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupViewForm</name>
    <message>
        <source>Delete Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start chat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HintDetailsSearch</name>
    <message>
        <source>Limited E-mail collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search for E-mails contents will be limited due to %1 E-mails not having their contents saved locally.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HintFolderReader</name>
    <message>
        <source>Limited E-mail collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In order for us to get you to do things faster, we&apos;re saving basic E-mail information for most of your mail collection. However, for the E-mails received or sent during the last month we&apos;re saving their complete contents.
You can change this behaviour in the Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HintSettingsWidget</name>
    <message>
        <source>Attention!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Values of your settings by default correspond to the default values set on the server. If you wish to set your own values, please click on the Cloud icon and set a value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This value corresponds to default server value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can change this value.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HintWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I understand</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>Failed DB operation with chat history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read chat history</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryWidget</name>
    <message>
        <source>History of calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AudioCall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VideoCall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missed calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No results found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Call History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to preview contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default contact box doesn&apos;t exist. Please, check your Contacts settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user is not in your contact list. Create new contact?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomeSettingsTab</name>
    <message>
        <source>Use your own address instead of the server&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in home window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select start window image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.jpe,*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomeWidget</name>
    <message>
        <source>The start page is not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be loaded. Mail and the other modules work as usual.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeysGlobalInfoWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeysInfoWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List of available Hotkeys</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HttpFileDownloader</name>
    <message>
        <source>The transfer timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file name is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file size is not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No space available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save file to %1. Error text: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t open file %1 to write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server sent a different part of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write to %1 failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes of the file did not arrive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot replace %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error parsing the response from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HttpFileDownloaderBuffered</name>
    <message>
        <source>%1 bytes of the file did not arrive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IcsFileReader</name>
    <message>
        <source>The file cannot be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is larger than %1 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds no calendar.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IdentitiesModel</name>
    <message>
        <source>Invalid identity. Try another name or email.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IdentitiesWidget</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identities</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageCropWidget</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImagePage</name>
    <message>
        <source>Failed to display an image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImagePreview</name>
    <message>
        <source>Picture unavailable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageView</name>
    <message>
        <source>No Photos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IncomingCallDialog</name>
    <message>
        <source>Incoming Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invites to talk...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept with video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invites to a video call...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InputWidget</name>
    <message>
        <source>Write a message...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You cannot send messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to attach file with size of 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size of file can’t exceed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only files can be attached</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InsertLinkWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text to display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InvitationTabWidget</name>
    <message>
        <source>%1 invites you to join %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InviteLinkViewWidget</name>
    <message>
        <source>Loading invitation information...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have been invited to a group</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation type="unfinished">
            <numerusform>%n member</numerusform>
            <numerusform>%n members</numerusform>
        </translation>
    </message>
    <message>
        <source>You&apos;re a member of this group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation is invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation may be expired, deleted or you do not have permissions to use it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foreign domains are not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to join a group of another domain yet. Please contact your local administrator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application failed to get group information due to unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InviteLinkWidget</name>
    <message>
        <source>Invite links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create invitation link for this group. Then you can send it to everyone you want to invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Kestrune::Calendars::CalendarReader</name>
    <message>
        <source>Failed to load event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the event was removed on another device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this cancel was not carried out; the version of another device is kept (%2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Kestrune::Calendars::EventCommand</name>
    <message>
        <source>Failed to </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Kestrune::Environment::XIMSSAgent</name>
    <message>
        <source>Failed to change password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to update session info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get session info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to finish session</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Kestrune::Mail::MailSettings</name>
    <message>
        <source>Mark for removal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete completely</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LeaveConferenceWidget</name>
    <message>
        <source>Leave the conference?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish the conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibUi::PopupMenu</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Link Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LimitedParticipantFrame</name>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CC:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BCC:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkContextMenu</name>
    <message>
        <source>Copy link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkView</name>
    <message>
        <source>No Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoadingForm</name>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalAddressBook</name>
    <message>
        <source>Failed to update local address_book</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailAttachSizeComboBox</name>
    <message>
        <source>No limit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailManager</name>
    <message>
        <source>The mail store is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It could not be replaced, so mail works without a local copy until the file %1 is removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n queued change(s) were kept and will be sent.</source>
        <translation>
            <numerusform>%n queued change was kept and will be sent.</numerusform>
            <numerusform>%n queued changes were kept and will be sent.</numerusform>
        </translation>
    </message>
    <message>
        <source>No queued change could be read from it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mail store was damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was kept as %1 and a new one is filled from the server. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create default mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get mailbox storage info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to clean mailbox</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailPrinterDialog</name>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BCC</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRedirectSelectorDialog</name>
    <message>
        <source>Redirect Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRowParts</name>
    <message>
        <source>No Sender specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Recipient specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Subject specified</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRuleActionForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRuleCommand</name>
    <message>
        <source>Failed to </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRuleConditionForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRuleEditorDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the name of the mail rule</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRuleManager</name>
    <message>
        <source>Failed to get mail rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this change was not sent; the rule was changed on another device and its version is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the rule was renamed to %2 on another device and is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this change was not sent; the rule was removed on another device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the rule was changed on another device and its version is kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRuleShort</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highest</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailRulesTab</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account has no Mail Rules set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail Rules help get rid of unwanted messages, notice important ones and separate them in different Mailboxes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail rule with the name &quot;%1&quot; already exists. Please try another name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail Rules</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailSearchWidget</name>
    <message>
        <source>Search Mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailSettingsTab</name>
    <message>
        <source>Default mailboxes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachment settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure data loading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark E-mails as read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward messages inline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically notify when read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically notify when delivered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign all E-mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removal method</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show attached images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download mail from server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as read when replying or forwarding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This type of deleting doesn’t influence on local mails. Local mails will be deleted permanently.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>for the last month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>for the last 3 months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>for the last 6 months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>for the last year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all emails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing will be downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 emails details will be downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailTableModel</name>
    <message>
        <source>Unread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Sender specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Recipient specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Subject specified</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailViewForm</name>
    <message>
        <source>&lt;span style=&quot;font-weight: 700&quot;&gt;Attention.&lt;/span&gt; This E-mail involves addresses outside your domain. Be careful with its links and attachments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n more part(s) of this message are not shown.</source>
        <translation>
            <numerusform>%n more part of this message is not shown.</numerusform>
            <numerusform>%n more parts of this message are not shown.</numerusform>
        </translation>
    </message>
    <message>
        <source>Signed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail is being downloaded...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server returned it still encrypted: no private key on the server opens it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message could not be decrypted. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message is encrypted and could not be decrypted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailWidget</name>
    <message>
        <source>No E-mail selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Email...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculating available storage space...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as Draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Downloaded %1 out of %n E-mail(s)</source>
        <translation>
            <numerusform>Downloaded %1 out of %n E-mail</numerusform>
            <numerusform>Downloaded %1 out of %n E-mails</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Displaying %1 of %n E-mails</source>
        <translation>
            <numerusform>Displaying %1 of %n E-mail</numerusform>
            <numerusform>Displaying %1 of %n E-mails</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Filtered %1 out of %n E-mails</source>
        <translation>
            <numerusform>Filtered %1 out of %n E-mail</numerusform>
            <numerusform>Filtered %1 out of %n E-mails</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %1 out of %n E-mails</source>
        <translation>
            <numerusform>Found %1 out of %n E-mail</numerusform>
            <numerusform>Found %1 out of %n E-mails</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Displaying %n E-mails</source>
        <translation>
            <numerusform>Displaying %n E-mail</numerusform>
            <numerusform>Displaying %n E-mails</numerusform>
        </translation>
    </message>
    <message>
        <source>Open email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email files (*.eml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link asks to attach these files from this computer to the new message:

%1

Attach them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Context</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extra menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by unseen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by calendar invitations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Mails</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailWriterWidget</name>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include Attachments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Secure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Important</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cc/Bcc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add carbon copy to email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maerlune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This option is disabled because no certificates are installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose from contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypt the email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign the email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delivery Notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachment errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some attachments were attached with an error. Remove it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ongoing file upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files are yet to upload. Please wait until they&apos;re finished uploading and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No recipient specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to specify recipient before sending Email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Email subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to send this Email without a subject?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send As Is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private Certificate required to sign E-mails is missing. Did you forget to download it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to delete the draft after submitting?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid recipient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These recipients are not valid E-mail addresses:
%1

Correct or remove them before sending.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduled delivery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scheduled delivery time %1 has already passed. Choose a later time or switch scheduling off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachment size limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exceeded attachment size limit (%1Мб), files will be sent as links.</source>
        <translation>Exceeded attachment size limit (%1 MB), files will be sent as links.</translation>
    </message>
    <message>
        <source>The E-mail was not sent: the account&apos;s mail service is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The E-mail was not sent: it could not be stored in the folder &quot;%1&quot;. It stays here until it is sent or saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The draft was not saved: the account&apos;s mail service is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The draft was not saved: it could not be stored in the folder &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The draft was not saved: the local mail store refused it (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files are yet to upload. Abort the process?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save email changes and exit?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailWriterWidgetController</name>
    <message>
        <source>Saving changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Save all %n email(s) changes and exit?</source>
        <translation>
            <numerusform>Save the changes of %n email and exit?</numerusform>
            <numerusform>Save all %n emails&apos; changes and exit?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MailboxCommand</name>
    <message>
        <source>Failed to </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailboxCreateRenameDialog</name>
    <message>
        <source>Creating new Mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renaming %1 mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renaming Mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parent Mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailboxItemModel</name>
    <message>
        <source>Server Mailboxes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailboxOperations</name>
    <message>
        <source>New Mailbox...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Mailbox...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Mailbox...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move inside server...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive to local...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read all mails...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purge deleted E-mails...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Mailbox...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Mailbox...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to rename Mailbox while offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to server...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move inside local...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe to Mailbox...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import PST archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select Mailbox.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing mailbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 Mailbox? It will also delete all nested Mailboxes and all Emails in them. This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing Mailbox from Local Mail Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Mailbox and its children are part of Local Mail Storage. Removing this Mailbox will permanently delete all its contents. This action is irreversible. Are you sure you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read all mails?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to mark all E-mails in %1 as read?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Marked?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete all marked E-mails in this Mailbox? This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty Mailbox?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete all E-mails in this Mailbox? This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No storage limit data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit is exceeded: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of space: 0 %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive to local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Mailbox %1 and the Mailboxes inside it will be copied to Local Mail Storage. They are removed from the server only after every E-mail has been stored locally. Continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailboxReader</name>
    <message>
        <source>Failed to load email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailsTableItemSubjectDelegateForm</name>
    <message>
        <source>Subject not specified</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainSidebar</name>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Talks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chats 2.0 Beta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Connection to the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaDeviceSelector</name>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Participants: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices loading ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conference is over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaViewerWidget</name>
    <message>
        <source>This Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>All %n Images</source>
        <translation>
            <numerusform>%n Image</numerusform>
            <numerusform>All %n Images</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MediaViewerWindowBase</name>
    <message>
        <source>Media Viewer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaViewerWindowChatV2</name>
    <message>
        <source>Save image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MemberView</name>
    <message>
        <source>There are no results for your search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member list is not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageActionsWidget</name>
    <message numerus="yes">
        <source>%n message(s) selected</source>
        <translation>
            <numerusform>%n message selected</numerusform>
            <numerusform>%n messages selected</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBelow</name>
    <message>
        <source>No Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message cannot be sent because some files are missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message cannot be sent because some files have errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message is too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to send. Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This action is not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured, try again later</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageContent</name>
    <message>
        <source>(edited)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageDelegate</name>
    <message>
        <source>Show more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageDeleteConfirmationWidget</name>
    <message>
        <source>Delete selected messages?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>remove for everyone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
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
            <numerusform>%n File</numerusform>
            <numerusform>%n Files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageInfoItem</name>
    <message>
        <source>Delivered</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageInfoWidget</name>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No one has read your message yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No one has received your message yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageItemHelper</name>
    <message>
        <source>Show more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessagePreviewGenerator</name>
    <message>
        <source>(Message is empty)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageTag</name>
    <message>
        <source>Important</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageTagLine</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select tag color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageTagsFilterWidget</name>
    <message>
        <source>Tags</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageTagsTab</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Tags</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageTextWindow</name>
    <message>
        <source>Previous part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageWidget</name>
    <message numerus="yes">
        <source>%n message(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Message is empty)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModulesHandler</name>
    <message>
        <source>Failed to get modules</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModulesTab</name>
    <message>
        <source>Modules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After enabling or disabling module restart is required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please note: Chats 2.0 are not compatible with traditional Maerlune Chats. You will need to recreate your old chats and groups.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chats (Old)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This module is not available in your server configution. Please contact your local administrator.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonthView</name>
    <message>
        <source>+%1 more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultichatItemModel</name>
    <message>
        <source>undefined multichat server</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultichatServerListForm</name>
    <message>
        <source>User display name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt; already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to connect to the server &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultichatsManager</name>
    <message>
        <source>update chat status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>leave chat group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invite to chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set chat subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>multichat operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t connect to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultimediaSettingsTab</name>
    <message>
        <source>No device available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speakers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start camera test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop camera test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio and Video</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NavigationHeader</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationBase</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationChatMessageWidget</name>
    <message>
        <source>You have new chat message!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 new messages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationEntryLinkCopyWidget</name>
    <message>
        <source>Public link has been copied to the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationFriendshipOfferWidget</name>
    <message>
        <source>Wants to be your friend</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationGroupChatInvitationWidget</name>
    <message>
        <source>%1 has invited you to join their chatroom.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationManager</name>
    <message>
        <source>Maerlune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The event is already started 
%1, at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts in %1
%2, at %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationRevokeLinkWidget</name>
    <message>
        <source>Public link has been revoked.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationSharedEntryLinkWidget</name>
    <message>
        <source>Public link has been generated and copied to the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationTab</name>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotificationUnreadEmailWidget</name>
    <message>
        <source>%1 unread E-mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have %1 unread E-mails</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OtherDevicesControlWidget</name>
    <message>
        <source>Other Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log out from all other devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Internet connection. You can log out from other devices only in online mode.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>P2PChatInfoWidget</name>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParticipantsWidget</name>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kick</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n user(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PathValidator</name>
    <message>
        <source>No Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name is reserved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File path contains illegal symbols</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PeerCommand</name>
    <message>
        <source>Failed to </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PeerListSelectorWidget</name>
    <message>
        <source>Copy E-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy name and E-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PeerSubscribeDialog</name>
    <message>
        <source>Add Friend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Buddies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No user was selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PeerTreeSelectorWidget</name>
    <message>
        <source>Search contact...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PendingInvitationDelegate</name>
    <message>
        <source>Invited by %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PinListWidget</name>
    <message numerus="yes">
        <source>%n Pinned Message(s)</source>
        <translation>
            <numerusform>%n Pinned Message</numerusform>
            <numerusform>%n Pinned Messages</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PinWidget</name>
    <message>
        <source>All pinned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinned: %1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Message is empty)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrefSettingsManager</name>
    <message>
        <source>Failed to read server prefs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save prefs on server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed db operation with prefs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintCalendarListView</name>
    <message>
        <source>All day</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrinterDialog</name>
    <message numerus="yes">
        <source>%n page(s)</source>
        <translation>
            <numerusform>%n page</numerusform>
            <numerusform>%n pages</numerusform>
        </translation>
    </message>
    <message>
        <source>Loading preview...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto duplex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplex long side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplex short side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages are numbered from 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The range must start with the lower page, for example %1-%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print as...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileWidget</name>
    <message>
        <source>Invisible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Away</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ProfileWidget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PstButtonWidget</name>
    <message>
        <source>Choose file (.pst)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PstConverterWorker</name>
    <message>
        <source>Something went wrong...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PST archive with name &apos;%1&apos; has already been imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PST reader could not be started. Please reinstall the program and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured during reading Outlook PST file. Please check if file is correct and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Outlook PST file is damaged: reading it stopped part of the way through. The folders and messages read before the damaged part have been imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data has been added!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PstImportWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The import requires a password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set folder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; Info &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Outlook PST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open PST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PST File (*.pst)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import &apos;%1&apos; requires a password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>Name or e-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Any files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The link opens &quot;%1&quot; with another program. Open it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delegate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CallControl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n day(s)</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min</source>
        <translation>
            <numerusform>%n min</numerusform>
            <numerusform>%n min</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sec</source>
        <translation>
            <numerusform>%n sec</numerusform>
            <numerusform>%n sec</numerusform>
        </translation>
    </message>
    <message>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information title &apos;%1&apos; and text &apos;%2&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fwd E-Mail.eml</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 provided access to files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open access to folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 provided access to files on disk. To view the %2 click the Subscribe button in the email header and go to files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has given you access to the %2. To view ~%3/%2 click Subscribe button above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail has no text contents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authentification error. Registration required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Communication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message was deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search inside chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading history...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add emoji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record audio message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a message...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join chat as </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Talk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AudioCall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VideoCall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set filter to show active chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set filter to show group chats and chanals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set filter to show hidden chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ sort direction ]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No results found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default speaker</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReadNotify</name>
    <message>
        <source>Your E-mail has been read!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has confirmed that they&apos;ve read your E-mail!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReadRequestNotifyBlock</name>
    <message>
        <source>Sender has requested you to confirm message read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send a confirmation?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecallMail</name>
    <message>
        <source>Recall: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wants to recall a email sent earlier.
It was sent by mistake.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordWidget</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecoveryPasswordEmailDialog</name>
    <message>
        <source>Change Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup address for password recovery:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recovery password email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password recovery email is not set correctly, or password is wrong!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecurrencyWidget</name>
    <message>
        <source>End By</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>month, at day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>year,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Montly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Montly By Weekday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Third Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fourth Week</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportSenterDialog</name>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We will be happy to hear your improvement ideas and comments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please share your thoughts!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RichTextEdit</name>
    <message>
        <source>Highlight with a marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm to remove formatting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing formatting is an irreversible operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rich text edit form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strike</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordered list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>orderedList</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unordered list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unorderedList</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alignLeft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alignCenter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alignRight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align justify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alignJust</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outdent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IMG</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RootLocalMailboxItemFabric</name>
    <message>
        <source>Local Mailboxes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RosterManager</name>
    <message>
        <source>Failed db operation in roster book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read roster list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScheduledMailViewWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScheduledMailWriterWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shedule sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dd/MM/yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server does not offer delayed delivery.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the date and time of delivery.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time %1 has already passed. Choose a later time or send the message now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server can delay delivery until %1 at the latest. Choose an earlier time.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenShareSelector</name>
    <message>
        <source>Share screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show my cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Begin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchInsideChatWidget</name>
    <message>
        <source>Next match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search inside chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchResultsWidget</name>
    <message>
        <source>Searching...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Results</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchWidgetBase</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find / Ctrl+F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More filters</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectionContextMenu</name>
    <message>
        <source>Copy selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServiceMessageLocalizerGeneric</name>
    <message>
        <source>%1 created group %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 added %2 to the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 joined the group by link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is removed from this group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 removed group photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 changed group photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 changed group name to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Pinned %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Unpinned %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 created the conference %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 removed the conference %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServiceMessageLocalizerSelf</name>
    <message>
        <source>You</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 created group %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 joined the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 added %2 to the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 joined the group by link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 were removed from the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 removed group photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 changed group photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 changed group name to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Pinned %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Unpinned %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 created the conference %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 removed the conference %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 added you to the group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsPrivateKeyPasswordDialog</name>
    <message>
        <source>S/MIME Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings have been saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShareNotifyBlock</name>
    <message>
        <source>Mailbox:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address book:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rights granted to alias %1. Ask for the rights to main %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are subscribing to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedPage</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortAttachmentContainerWidget</name>
    <message>
        <source>Open file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortAttachmentWidget</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignatureAndFontTab</name>
    <message>
        <source>Signature and font</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SimpleSearchWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name or Email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmimeSignature</name>
    <message>
        <source>The signature could not be checked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The signature cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message was changed after it was signed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The signer&apos;s certificate is not trusted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The signer&apos;s certificate is not valid at this time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message was signed by %1, not by its sender.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>somebody else</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmimeUnlockWidget</name>
    <message>
        <source>This message is encrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the password in the box and click Unlock button below to see the original message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking the password...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpellcheckManager</name>
    <message>
        <source>Add to dictionary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spelling suggestions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StateStringModel</name>
    <message>
        <source>more...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>server search error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusSelectorWidget</name>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Away</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageCommand</name>
    <message>
        <source>Failed to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The operation ended without a result.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this copy was not made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this rename or move was not carried out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2; the file was renamed or moved to %3 on another device and is kept there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2; the file is no longer at its place, and files like it are at %3 (moved on another device); they are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2; the folder was renamed or moved to %3 on another device and is kept there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2; the folder is no longer at its place, and folders like it are at %3 (moved on another device); they are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2; it was removed on another device.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageCommandAcl</name>
    <message>
        <source>this change of its access list was not made</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageCommandCopy</name>
    <message>
        <source>Folders cannot be copied: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this copy to %1 was not made</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageCommandRemove</name>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was renamed to %2 on another device and is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was moved to %2 on another device and is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file is no longer at its place, and files like it are at %2 (moved on another device); they are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the folder was moved to %2 on another device and is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the folder is no longer at its place, and folders like it are at %2 (moved on another device); they are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was changed on another device and its version is kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageCommandRename</name>
    <message>
        <source>this rename or move to %1 was not carried out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageCommandShare</name>
    <message>
        <source>this removal of its link was not made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this link was not made</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageCommandUpload</name>
    <message>
        <source>The file %1 to upload is gone.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageFileDirSelectorDialog</name>
    <message>
        <source>Folder selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough rights!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You cannot move or copy to the virtual or special folder!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageFileDirsModel</name>
    <message>
        <source>My Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageManager</name>
    <message>
        <source>Failed db operation in file storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read storage items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read storage info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read storage subscriptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>update storage subscriptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read file attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account doesn&apos;t have enough space to fit current file(s). Please contact your local administrator to increase available storage space or consider deleting exsting files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account has exceeded the file limit. Please contact your local administrator to increase access to the storage, consider deleting existing files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageSearchWidget</name>
    <message>
        <source>Search in Storage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageSettingsTab</name>
    <message>
        <source>Select default download directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select system sync directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System sync directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageWidget</name>
    <message>
        <source>Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search in Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available storage space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculating available storage space...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe to folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No results found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interacting with Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interacting with Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share to User...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revoke link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough free space available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account doesn&apos;t have enough space to fit current file(s). Please contact your local administrator to increase available storage space or consider deleting existing files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of files is limited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account has a limit set on the number of files. Please contact your administrator to increase the limit or consider deleting existing files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload the file in the shared folder &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage limits and sizes not set by the server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Such a file already exists. Overwrite it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload as another file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can`t create directory %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has reserved name as filename.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download directory as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error has occured during file download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to download file &apos;%1&apos;.
Error text: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Confirmation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to create a directory inside this folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage access error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer in the file storage; its access rights were not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage object is not shared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsubscribe?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No storage limit data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit is exceeded: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of space: 0 %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation>
            <numerusform>... and %n more</numerusform>
            <numerusform>... and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of the folder &apos;%1&apos; could not be downloaded:</source>
        <translation>
            <numerusform>%n file of the folder &apos;%1&apos; could not be downloaded:</numerusform>
            <numerusform>%n files of the folder &apos;%1&apos; could not be downloaded:</numerusform>
        </translation>
    </message>
    <message>
        <source>&apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>Do you want to delete the following?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StyledMessageBox</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Switcher</name>
    <message>
        <source>Using custom setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Using default setting</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TalkWidget</name>
    <message>
        <source>No chat selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search in Chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite to chat...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send email...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add friend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to close chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you want remove chat? All chat history will removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join the room %1 and invite %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join the room %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskStatus</name>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Declined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In-process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskWidget</name>
    <message>
        <source>Rename...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder &apos;%1&apos; is already exists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is an illegal name for a folder!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder limit is exceeded!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete &lt;i&gt;%1&lt;/i&gt; project? It will also delete all inner projects folders and all tasks in them. This action is permanent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mailbox is in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копилка</source>
        <translation>Taskbox</translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Deadline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ current date ]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Task Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Assignee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Has Attachments</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete %n tasks?</source>
        <translation>
            <numerusform>Are you sure you want to delete %n task?</numerusform>
            <numerusform>Are you sure you want to delete %n tasks?</numerusform>
        </translation>
    </message>
    <message>
        <source>Removing Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to remove task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete task %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::AssigneePickerWidget</name>
    <message>
        <source>Assignee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assignee not found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::CancelAction</name>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the version of another device is kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::CancellationBannerWidget</name>
    <message>
        <source>Cancellation of task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Task</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::CounterBannerWidget</name>
    <message>
        <source>New time proposed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Review Changes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::CreateTaskWidget</name>
    <message>
        <source>Create task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Assignee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taskbox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to close this task without saving?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save changes made to this Task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete this task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application is about to quit. Do you want to save changes made to this Task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unnamed Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not possible to attach file with size of 0</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::DropZoneWidget</name>
    <message>
        <source>Drag-n-drop your files to this area or &lt;a href=&quot;#choose&quot; style=&quot;text-decoration: none; color: %1;&quot;&gt;choose&lt;/a&gt; to attach</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::EmbeddedModuleTaskProvider</name>
    <message>
        <source>Tasks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::EmbeddedModuleTaskWidget</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Task...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Not Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the tasks to show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::ListViewCategoryModel</name>
    <message>
        <source>Unscheduled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::MoveAction</name>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this move was not carried out (%2); the version of another device is kept (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this move was not carried out; the task was removed on another device.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::ProjectItem</name>
    <message>
        <source>Taskbox</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::ProjectPickerWidget</name>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taskbox</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::PublishAction</name>
    <message>
        <source>Removed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this change was not sent; the task was removed on another device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::ReplyBannerWidget</name>
    <message>
        <source>Task has been updated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A newer answer of this participant has been applied already</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::RequestBannerWidget</name>
    <message>
        <source>Scheduling request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskContextMenu</name>
    <message>
        <source>Edit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose date...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assignee...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskDeadlineOptionLocale</name>
    <message>
        <source>No Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day After Tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskItemHelper</name>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskListModel</name>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deadline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organizer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assignee</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskPlaceholderWidget</name>
    <message>
        <source>No Tasks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskPriorityLocale</name>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskTextFactory</name>
    <message>
        <source>Organizer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendees:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskViewWidget</name>
    <message>
        <source>Organizer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assignee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organizer is not set</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TasksUi::TreeProjectModel</name>
    <message>
        <source>Projects</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimeAndCommentWidget</name>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TolvaneRunner</name>
    <message>
        <source>Maerlune report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 don`t exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report was not sent: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server could not be reached.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransactionLauncher</name>
    <message>
        <source>Network error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid response from server!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown response from server!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrustedAddressesLineEditWidget</name>
    <message>
        <source>An address, such as bob@example.com, or a whole domain, such as example.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Pattern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Such Pattern Already Exists</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrustedAddressesLineViewWidget</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrustedAddressesTab</name>
    <message>
        <source>Trusted Addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ui_CalendarSettingsTab</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default calendars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Day of the Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>via E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>via IM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>via Phone Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>via Maerlune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free/busy publishing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days to Publish</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ui_ContactSettingsTab</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default contacts folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use server search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Domain book load</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ui_EventComposerDialog</name>
    <message>
        <source>Edit calendar event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Requests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional attendees:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All-Day Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сlosest available slot</source>
        <translation>Closest available slot</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Conference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminders of this program are off: turn on “via Maerlune” in Settings, Calendar.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ui_MailReaderWidget</name>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert to Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ui_NotificationTab</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blinking application icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to friends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  -</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show place</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ui_SignatureAndFontTab</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature after reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose your own font</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndockWidget</name>
    <message>
        <source>Dock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undock</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UnreadMessagesSeparator</name>
    <message>
        <source>Unread messages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateAttendeePartstatNotifyBlock</name>
    <message>
        <source>Updating the status of invitees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update attendee status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A newer answer of this participant has been applied already</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateManager</name>
    <message>
        <source>Can`t open file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setup command could not be started: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdaterForm</name>
    <message>
        <source>An Update Available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of Maerlune available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No, remind me later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download and install</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version %1 of Maerlune available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maerlune Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid update package. Try to update again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UploadManager</name>
    <message>
        <source>File %1 not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network error: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserInfoWidget</name>
    <message>
        <source>Profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No information is available for this user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show details</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserMemberDelegate</name>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last seen recently</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last seen at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last seen yesterday at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last seen %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last seen in year %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VCardHandlerImpl</name>
    <message>
        <source>Unable to find any vCard information in a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file contains multiple vCard objects and it import of such files is not supported at the moment. Please select a file containing only 1 vCard object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to find Folder %1 to save vCard to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local vCard save failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VideoPlayer</name>
    <message>
        <source>Video playback failed. If this is not a network issue, please check if your system has sufficient video codecs installed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceMessageView</name>
    <message>
        <source>No Voice Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceMessageWidget</name>
    <message>
        <source>00:00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send record</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WarningOutsideAddressDomainWidget</name>
    <message>
        <source>&lt;span style=&quot;font-weight: 700&quot;&gt;Attention.&lt;/span&gt; Some addresses are outside your domain. Make sure the people you want are listed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>Copy Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Image link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Image as ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left To Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right To Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>X2AuthMethodsForm</name>
    <message>
        <source>Notification on my device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biometric check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authenticator app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maerlune</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XIMSSHttpConnection</name>
    <message>
        <source>Error parsing the response from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSL handshake failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XIMSSHttpReply</name>
    <message>
        <source>Operation canceled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>XIMSSNetworkManager</name>
    <message>
        <source>Network reply was canceled!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network failed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty data received!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XIMSS protocol is not supported by server!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
