<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>ACLDialog</name>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Include subfolders</source>
        <translation>Включая подпапки</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Name or e-mail</source>
        <translation>Имя или адрес</translation>
    </message>
    <message>
        <source>Available only to me</source>
        <translation>Доступно только мне</translation>
    </message>
    <message>
        <source>Available to %1 user</source>
        <translation>Доступно пользователям: %1</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>Ошибка ввода</translation>
    </message>
    <message>
        <source>Current text is empty!</source>
        <translation>Текст пуст!</translation>
    </message>
    <message>
        <source>Current peer already exists!</source>
        <translation>Этот участник уже добавлен!</translation>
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
        <translation>На основе Qt %1</translation>
    </message>
    <message>
        <source>About Company</source>
        <translation>О компании</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Поддержка</translation>
    </message>
    <message>
        <source>Unified Communication Solution</source>
        <translation>Единое решение для коммуникаций</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>© 2019–%1 The Maerlune developers</source>
        <translation>© 2019–%1 Разработчики Maerlune</translation>
    </message>
    <message>
        <source>Update isn&apos;t available</source>
        <translation>Обновление недоступно</translation>
    </message>
    <message>
        <source>There are currently no updates available</source>
        <translation>Сейчас обновлений нет</translation>
    </message>
    <message>
        <source>Can`t check available version. Error: %1</source>
        <translation>Не удалось проверить доступную версию. Ошибка: %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
</context>
<context>
    <name>AbstractCommand</name>
    <message>
        <source>Failed server operation</source>
        <translation>Ошибка операции на сервере</translation>
    </message>
    <message>
        <source>Failed DB operation</source>
        <translation>Ошибка операции с базой данных</translation>
    </message>
</context>
<context>
    <name>AccountACLSettingsTab</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Access Control List</source>
        <translation>Права доступа</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Идентификатор</translation>
    </message>
    <message>
        <source>Delegate</source>
        <translation>Представитель</translation>
    </message>
    <message>
        <source>Call Control</source>
        <translation>Управление звонками</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
</context>
<context>
    <name>AccountACLWidget</name>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
</context>
<context>
    <name>AccountListModel</name>
    <message>
        <source>Account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Домен</translation>
    </message>
    <message>
        <source>Server version</source>
        <translation>Версия сервера</translation>
    </message>
</context>
<context>
    <name>AccountSettingsTab</name>
    <message>
        <source>Add Account</source>
        <translation>Добавить учётную запись</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Remove Account</source>
        <translation>Удалить учётную запись</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Домен</translation>
    </message>
    <message>
        <source>Bind Device</source>
        <translation>Привязать устройство</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Сменить пароль</translation>
    </message>
    <message>
        <source>Password recovery E-mail:</source>
        <translation>Адрес для восстановления пароля:</translation>
    </message>
    <message>
        <source>Set E-mail</source>
        <translation>Указать адрес</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Учётные записи</translation>
    </message>
    <message>
        <source>Remove the account %1 from this computer?

You are signed out, and its mail, calendars and contacts kept here are deleted with the changes not yet sent to the server. The account itself stays on the server.</source>
        <translation>Удалить учётную запись %1 с этого компьютера?

Вы выйдете из неё, а её письма, календари и контакты, хранящиеся здесь, будут удалены вместе с изменениями, ещё не отправленными на сервер. Сама учётная запись останется на сервере.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ActionBar</name>
    <message>
        <source>Go to Message</source>
        <translation>Перейти к сообщению</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Ответить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
</context>
<context>
    <name>ActionBarContextMenu</name>
    <message>
        <source>Forward</source>
        <translation>Переслать</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation>Перейти к сообщению</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
</context>
<context>
    <name>ActiveSessionInfoWidget</name>
    <message>
        <source>Log Out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>AddressBookReader</name>
    <message>
        <source>Failed to load contact</source>
        <translation>Не удалось загрузить контакт</translation>
    </message>
</context>
<context>
    <name>AddressBookRemove</name>
    <message>
        <source>%1: this removal was not carried out; the version of another device is kept (%2).</source>
        <translation>%1: удаление не выполнено; сохранена версия с другого устройства (%2).</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
</context>
<context>
    <name>AddressBookSave</name>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation>%1: изменение не отправлено (%2); сохранена версия с другого устройства (%3).</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this change was not sent; the contact was removed on another device.</source>
        <translation>%1: изменение не отправлено; контакт удалён на другом устройстве.</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Удалено на другом устройстве</translation>
    </message>
</context>
<context>
    <name>AgentConnectionDbProvider</name>
    <message>
        <source>No keyring is running (%1). Account passwords and sessions are not saved on this computer: you will be asked for your password at the next sign-in.</source>
        <translation>Связка ключей не запущена (%1). Пароли и сеансы учётных записей не сохраняются на этом компьютере: при следующем входе будет запрошен пароль.</translation>
    </message>
</context>
<context>
    <name>AgentManager</name>
    <message>
        <source>Such user already exists.</source>
        <translation>Такой пользователь уже существует.</translation>
    </message>
    <message>
        <source>Failed to save account to database</source>
        <translation>Не удалось сохранить учётную запись в базе данных</translation>
    </message>
    <message>
        <source>Failed DB operation for account</source>
        <translation>Ошибка операции с базой данных для учётной записи</translation>
    </message>
    <message>
        <source>Passwords are not saved</source>
        <translation>Пароли не сохраняются</translation>
    </message>
</context>
<context>
    <name>AnsweringMachineWidget</name>
    <message>
        <source>Auto-reply</source>
        <translation>Автоответ</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Answering machine contact list</source>
        <translation>Список контактов автоответчика</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Start date time greater then end date time! Current settings of &apos;Answering machine&apos; is not save!</source>
        <translation>Начало позже окончания! Настройки автоответчика не сохранены!</translation>
    </message>
    <message>
        <source>No connection to the server!</source>
        <translation>Нет соединения с сервером!</translation>
    </message>
    <message>
        <source>Answering Machine</source>
        <translation>Автоответчик</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Hold %1 to Quit</source>
        <translation>Удерживайте %1 для выхода</translation>
    </message>
</context>
<context>
    <name>ArchivingRuleWidget</name>
    <message>
        <source>days</source>
        <translation>дней</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>Подпапки</translation>
    </message>
</context>
<context>
    <name>AttachCardWidget</name>
    <message>
        <source>Select Contacts</source>
        <translation>Выберите контакты</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Прикрепить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Selected: %1</source>
        <translation>Выбрано: %1</translation>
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
        <translation>Прикрепить файлы</translation>
    </message>
    <message>
        <source>Selected: 0</source>
        <translation>Выбрано: 0</translation>
    </message>
    <message>
        <source>Attach as link</source>
        <translation>Прикрепить ссылкой</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Прикрепить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Selected: %1 (%2)</source>
        <translation>Выбрано: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>AttachmentDelegate</name>
    <message>
        <source>No Error</source>
        <translation>Нет ошибки</translation>
    </message>
    <message>
        <source>File doesn&apos;t exist</source>
        <translation>Файл не существует</translation>
    </message>
    <message>
        <source>File is no longer available</source>
        <translation>Файл больше недоступен</translation>
    </message>
    <message>
        <source>Storage file is no longer available</source>
        <translation>Файл хранилища больше недоступен</translation>
    </message>
    <message>
        <source>File is too big</source>
        <translation>Файл слишком большой</translation>
    </message>
    <message>
        <source>An error has occured, try again later</source>
        <translation>Произошла ошибка, повторите попытку позже</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>AttachmentList</name>
    <message>
        <source>Voice message</source>
        <translation>Голосовое сообщение</translation>
    </message>
</context>
<context>
    <name>AttachmentsContainerWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message numerus="yes">
        <source>%n more attachment(s) of this message are not shown.</source>
        <translation>
            <numerusform>Ещё %n вложение этого письма не показано.</numerusform>
            <numerusform>Ещё %n вложения этого письма не показаны.</numerusform>
            <numerusform>Ещё %n вложений этого письма не показаны.</numerusform>
        </translation>
    </message>
    <message>
        <source>Unnamed attachment</source>
        <translation>Безымянное вложение</translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation>Ошибка файловой системы</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Не удалось создать папку %1</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more.</source>
        <translation>
            <numerusform>... и ещё %n.</numerusform>
            <numerusform>... и ещё %n.</numerusform>
            <numerusform>... и ещё %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Ошибка загрузки</translation>
    </message>
    <message numerus="yes">
        <source>%n attachment(s) could not be downloaded:</source>
        <translation>
            <numerusform>Не удалось загрузить %n вложение:</numerusform>
            <numerusform>Не удалось загрузить %n вложения:</numerusform>
            <numerusform>Не удалось загрузить %n вложений:</numerusform>
        </translation>
    </message>
    <message>
        <source>Open attachment</source>
        <translation>Открыть вложение</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos;.</source>
        <translation>Не удалось открыть файл «%1».</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Копировать ссылку</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Download as...</source>
        <translation>Скачать как...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation>Папка загрузки не задана. Укажите её в настройках.</translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation>Скачать файл как...</translation>
    </message>
    <message>
        <source>Select Download Folder</source>
        <translation>Выберите папку загрузки</translation>
    </message>
    <message>
        <source>The file storage is not available.</source>
        <translation>Файловое хранилище недоступно.</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Вложения</translation>
    </message>
    <message>
        <source>Failed to upload the file</source>
        <translation>Не удалось выгрузить файл</translation>
    </message>
    <message>
        <source>Failed to upload the file &quot;%1&quot;</source>
        <translation>Не удалось выгрузить файл «%1»</translation>
    </message>
    <message>
        <source>Zero-byte file can not be attached</source>
        <translation>Пустой файл нельзя прикрепить</translation>
    </message>
    <message>
        <source>Zero-byte file &quot;%1&quot; can not be attached </source>
        <translation>Пустой файл «%1» нельзя прикрепить </translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>AttendeeButtonBase</name>
    <message>
        <source>(Not necessary)</source>
        <translation>(Необязательно)</translation>
    </message>
</context>
<context>
    <name>AttendesScheduleWidget</name>
    <message>
        <source>Schedule</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Search interval</source>
        <translation>Интервал поиска</translation>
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
        <translation>Аудиоконференция</translation>
    </message>
</context>
<context>
    <name>AudioRecorder</name>
    <message>
        <source>Get default input device failed!</source>
        <translation>Не удалось получить устройство ввода по умолчанию!</translation>
    </message>
    <message>
        <source>Audio containers is empty</source>
        <translation>Нет доступных аудиоформатов</translation>
    </message>
    <message>
        <source>Don`t support default audio container %1</source>
        <translation>Аудиоформат по умолчанию %1 не поддерживается</translation>
    </message>
    <message>
        <source>Set default audio device failed</source>
        <translation>Не удалось выбрать аудиоустройство по умолчанию</translation>
    </message>
    <message>
        <source>Audio record allready started</source>
        <translation>Запись звука уже идёт</translation>
    </message>
    <message>
        <source>Audio file type don`t defined</source>
        <translation>Тип аудиофайла не задан</translation>
    </message>
    <message>
        <source>Can`t create audio file %1</source>
        <translation>Не удалось создать аудиофайл %1</translation>
    </message>
</context>
<context>
    <name>AuthFormLogin</name>
    <message>
        <source>Log In</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Recover Password</source>
        <translation>Восстановить пароль</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Port is not valid! Port must be greater than zero and less or equal to &apos;%1&apos;.</source>
        <translation>Неверный порт! Порт должен быть больше нуля и не больше «%1».</translation>
    </message>
    <message>
        <source>User &apos;%1&apos; already exists.</source>
        <translation>Пользователь «%1» уже существует.</translation>
    </message>
    <message>
        <source>Password Recovery</source>
        <translation>Восстановление пароля</translation>
    </message>
    <message>
        <source>Unable connect to server, connection timed out.</source>
        <translation>Не удалось подключиться к серверу: время ожидания истекло.</translation>
    </message>
    <message>
        <source>Incorrect username or password.</source>
        <translation>Неверное имя пользователя или пароль.</translation>
    </message>
</context>
<context>
    <name>AuthFormRecoverPassword</name>
    <message>
        <source>Recover</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Authorization</source>
        <translation>Авторизация</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password recovery success!</source>
        <translation>Пароль успешно восстановлен!</translation>
    </message>
    <message>
        <source>Instructions on how to recover your password has been sent to your backup E-mail.</source>
        <translation>Инструкции по восстановлению пароля отправлены на ваш резервный адрес.</translation>
    </message>
    <message>
        <source>No account was found on the server</source>
        <translation>Учётная запись на сервере не найдена</translation>
    </message>
    <message>
        <source>Confirm user name is correct or contact your local administrator.</source>
        <translation>Проверьте имя пользователя или обратитесь к администратору.</translation>
    </message>
    <message>
        <source>Backup E-mail has not been set</source>
        <translation>Резервный адрес не задан</translation>
    </message>
    <message>
        <source>To restore access to your account, please contact the your local administrator.</source>
        <translation>Чтобы восстановить доступ к учётной записи, обратитесь к администратору.</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>Ошибка сети</translation>
    </message>
    <message>
        <source>Network operation has failed. Try again later.</source>
        <translation>Сетевая операция не удалась. Повторите попытку позже.</translation>
    </message>
</context>
<context>
    <name>AuthFormX2AuthConfirm</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Код подтверждения</translation>
    </message>
    <message>
        <source>The verification code is not correct. Please check it and try again.</source>
        <translation>Неверный код подтверждения. Проверьте его и повторите попытку.</translation>
    </message>
    <message>
        <source>The verification code is not correct and no attempts are left. Cancel and sign in again.</source>
        <translation>Неверный код подтверждения, попыток не осталось. Отмените и войдите снова.</translation>
    </message>
    <message>
        <source>Number of attempts: %1</source>
        <translation>Осталось попыток: %1</translation>
    </message>
</context>
<context>
    <name>AuthFormX2AuthStart</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Enter verification code from your device.</source>
        <translation>Введите код подтверждения с вашего устройства.</translation>
    </message>
    <message>
        <source>Verification code has been sent by &lt;b&gt;%1&lt;/b&gt;. Please enter it below.</source>
        <translation>Код подтверждения отправлен через &lt;b&gt;%1&lt;/b&gt;. Введите его ниже.</translation>
    </message>
    <message>
        <source>Wait for a call to &lt;b&gt;%1&lt;/b&gt;. The authorization code will be dictated to you. Please enter it below.</source>
        <translation>Дождитесь звонка на &lt;b&gt;%1&lt;/b&gt;. Вам продиктуют код авторизации. Введите его ниже.</translation>
    </message>
    <message>
        <source>Verification code has been sent to &lt;b&gt;%1&lt;/b&gt;. Please enter it below.</source>
        <translation>Код подтверждения отправлен на &lt;b&gt;%1&lt;/b&gt;. Введите его ниже.</translation>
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
        <translation>Двухфакторная аутентификация</translation>
    </message>
    <message>
        <source>Select additional authentication method</source>
        <translation>Выберите дополнительный способ аутентификации</translation>
    </message>
</context>
<context>
    <name>AutoarchiveTab</name>
    <message>
        <source>There are no rules for transferring to local folders for this account</source>
        <translation>Для этой учётной записи нет правил переноса в локальные папки</translation>
    </message>
    <message>
        <source>Configure rules for automatic transfer of messages to folders for local storage. This will help you save server space allocated to your account.</source>
        <translation>Настройте правила автоматического переноса писем в локальные папки. Это поможет сэкономить место на сервере, выделенное вашей учётной записи.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Automatic mail archiving</source>
        <translation>Автоматическая архивация почты</translation>
    </message>
    <message>
        <source>Transferring emails from your account to your computer to free up your mailbox.</source>
        <translation>Перенос писем из учётной записи на компьютер, чтобы освободить почтовый ящик.</translation>
    </message>
    <message>
        <source>Emails from</source>
        <translation>Письма из</translation>
    </message>
    <message>
        <source>Older</source>
        <translation>Старше</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>Переместить в</translation>
    </message>
    <message>
        <source>Autoarchive</source>
        <translation>Автоархивация</translation>
    </message>
</context>
<context>
    <name>AvailableTimeSlotMenu</name>
    <message>
        <source>Unable to fetch schedule information: Work days are not set!</source>
        <translation>Не удалось получить расписание: рабочие дни не заданы!</translation>
    </message>
    <message>
        <source>No free slots until %1</source>
        <translation>Нет свободного времени до %1</translation>
    </message>
    <message>
        <source>Loading Schedule...</source>
        <translation>Загрузка расписания...</translation>
    </message>
    <message>
        <source>Load More</source>
        <translation>Загрузить ещё</translation>
    </message>
</context>
<context>
    <name>AvatarViewerWindow</name>
    <message>
        <source>Save image</source>
        <translation>Сохранить изображение</translation>
    </message>
</context>
<context>
    <name>BaseContactsPeerModel</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Компания</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Телефон</translation>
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
        <translation>Привязать мобильное устройство</translation>
    </message>
    <message>
        <source>Point your device camera at the QR code</source>
        <translation>Наведите камеру устройства на QR-код</translation>
    </message>
    <message>
        <source>QR code generation...</source>
        <translation>Создание QR-кода...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>CLI</name>
    <message>
        <source>Locale</source>
        <translation>Язык</translation>
    </message>
</context>
<context>
    <name>CalendarColorPickerWidget</name>
    <message>
        <source>Calendar Color Picker</source>
        <translation>Выбор цвета календаря</translation>
    </message>
    <message>
        <source>Select calendar color</source>
        <translation>Выберите цвет календаря</translation>
    </message>
</context>
<context>
    <name>CalendarCounterNotifyBlock</name>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>%1 has proposed a new time %2</source>
        <translation>%1 предлагает новое время: %2</translation>
    </message>
    <message>
        <source>You declined a new time proposal</source>
        <translation>Вы отклонили предложение нового времени</translation>
    </message>
</context>
<context>
    <name>CalendarEventMenu</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Дублировать</translation>
    </message>
    <message>
        <source>Convert to E-mail...</source>
        <translation>Преобразовать в письмо...</translation>
    </message>
    <message>
        <source>Convert to Task...</source>
        <translation>Преобразовать в задачу...</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Под вопросом</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>CalendarEventNotifyBlock</name>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Под вопросом</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>Scheduling request</source>
        <translation>Приглашение на встречу</translation>
    </message>
    <message>
        <source>Reply to your scheduling request</source>
        <translation>Ответ на ваше приглашение</translation>
    </message>
    <message>
        <source>Event Cancelled</source>
        <translation>Событие отменено</translation>
    </message>
    <message>
        <source>Main calendar &apos;%1&apos; doesn&apos;t exist. Set it in the settings.</source>
        <translation>Основной календарь «%1» не существует. Укажите его в настройках.</translation>
    </message>
    <message>
        <source>Participation in Event &lt;i&gt;%1&lt;/i&gt; has been confirmed.</source>
        <translation>Участие в событии &lt;i&gt;%1&lt;/i&gt; подтверждено.</translation>
    </message>
    <message>
        <source>Calendar event &lt;i&gt;%1&lt;/i&gt; added as tentative.</source>
        <translation>Событие &lt;i&gt;%1&lt;/i&gt; добавлено как предварительное.</translation>
    </message>
    <message>
        <source>Participation in event &lt;i&gt;%1&lt;/i&gt; has been declined.</source>
        <translation>Участие в событии &lt;i&gt;%1&lt;/i&gt; отклонено.</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Подтверждение</translation>
    </message>
</context>
<context>
    <name>CalendarFolderActions</name>
    <message>
        <source>Open ICS</source>
        <translation>Открыть ICS</translation>
    </message>
    <message>
        <source>ICS File (*.ics)</source>
        <translation>Файл ICS (*.ics)</translation>
    </message>
    <message>
        <source>New Event...</source>
        <translation>Новое событие...</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Import Event...</source>
        <translation>Импортировать событие...</translation>
    </message>
    <message>
        <source>Rename Calendar...</source>
        <translation>Переименовать календарь...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>Update Color...</source>
        <translation>Изменить цвет...</translation>
    </message>
    <message>
        <source>Share...</source>
        <translation>Поделиться...</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Отписаться</translation>
    </message>
    <message>
        <source>New Calendar...</source>
        <translation>Новый календарь...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation>Ctrl+Shift+N</translation>
    </message>
    <message>
        <source>Delete Calendar...</source>
        <translation>Удалить календарь...</translation>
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
        <translation>Без подключения переименовать календарь нельзя.</translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation>Изменить подписку...</translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation>Отписаться от пользователя</translation>
    </message>
    <message>
        <source>Please select Calendar.</source>
        <translation>Выберите календарь.</translation>
    </message>
    <message>
        <source>Creating new calendar</source>
        <translation>Создание календаря</translation>
    </message>
    <message>
        <source>Renaming %1 calendar</source>
        <translation>Переименование календаря %1</translation>
    </message>
    <message>
        <source>(The deleted calendar is the main one, the main calendar will be replaced with the default one.)</source>
        <translation>(Удаляемый календарь — основной; основным станет календарь по умолчанию.)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete “%1” folder? It will also delete all nested Calendar folders and all Events in them. This action is permanent!</source>
        <translation>Удалить папку «%1»? Будут удалены и все вложенные папки календарей со всеми событиями. Это действие необратимо!</translation>
    </message>
    <message>
        <source>Removing Calendar folder</source>
        <translation>Удаление папки календаря</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Reading the calendar file...</source>
        <translation>Чтение файла календаря...</translation>
    </message>
</context>
<context>
    <name>CalendarItemModel</name>
    <message>
        <source>Server Calendars</source>
        <translation>Календари на сервере</translation>
    </message>
</context>
<context>
    <name>CalendarListView</name>
    <message>
        <source>No events</source>
        <translation>Нет событий</translation>
    </message>
    <message>
        <source>Show Earlier Events</source>
        <translation>Показать прошедшие события</translation>
    </message>
    <message>
        <source>Show Upcoming Events</source>
        <translation>Показать предстоящие события</translation>
    </message>
</context>
<context>
    <name>CalendarNotificationHint</name>
    <message>
        <source>You have added the event to the hidden calendar </source>
        <translation>Вы добавили событие в скрытый календарь </translation>
    </message>
    <message>
        <source>Switch on this Calendar</source>
        <translation>Показать этот календарь</translation>
    </message>
</context>
<context>
    <name>CalendarPrintPageComposer</name>
    <message>
        <source>Page %1/%2</source>
        <translation>Страница %1/%2</translation>
    </message>
    <message>
        <source> not found!</source>
        <translation> не найден!</translation>
    </message>
</context>
<context>
    <name>CalendarSearchWidget</name>
    <message>
        <source>Search Events</source>
        <translation>Поиск событий</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Участники</translation>
    </message>
</context>
<context>
    <name>CalendarSettingsTab</name>
    <message>
        <source>Calendar</source>
        <translation>Календарь</translation>
    </message>
</context>
<context>
    <name>CalendarViewPrinterDialog</name>
    <message>
        <source>Print Preview</source>
        <translation>Предварительный просмотр</translation>
    </message>
    <message>
        <source>Failed to prepare print preview due to %1</source>
        <translation>Не удалось подготовить предварительный просмотр: %1</translation>
    </message>
</context>
<context>
    <name>CalendarWidget</name>
    <message>
        <source>Search Events</source>
        <translation>Поиск событий</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Создать событие</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>День</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Месяц</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Контекст</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Календари</translation>
    </message>
    <message>
        <source>Create calendar</source>
        <translation>Создать календарь</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Подписаться</translation>
    </message>
    <message>
        <source>Subscribe to calendar</source>
        <translation>Подписаться на календарь</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>To create an Event you need to select Calendar first.</source>
        <translation>Чтобы создать событие, сначала выберите календарь.</translation>
    </message>
    <message>
        <source>Insufficient rights to create a calendar event!</source>
        <translation>Недостаточно прав для создания события!</translation>
    </message>
    <message>
        <source>Calendar print</source>
        <translation>Печать календаря</translation>
    </message>
    <message>
        <source>Nothing to print</source>
        <translation>Нечего печатать</translation>
    </message>
    <message>
        <source>Hide or show the calendars</source>
        <translation>Показать или скрыть календари</translation>
    </message>
</context>
<context>
    <name>CalendarsManager</name>
    <message>
        <source>Failed to create default calendar</source>
        <translation>Не удалось создать календарь по умолчанию</translation>
    </message>
</context>
<context>
    <name>CallHistoryModel</name>
    <message>
        <source>Incoming</source>
        <translation>Входящий</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Исходящий</translation>
    </message>
    <message>
        <source>Missed</source>
        <translation>Пропущенный</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Call type</source>
        <translation>Тип звонка</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source> min</source>
        <translation> мин</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> сек</translation>
    </message>
</context>
<context>
    <name>CallManager</name>
    <message>
        <source>Failed to load the Calls module</source>
        <translation>Не удалось загрузить модуль звонков</translation>
    </message>
    <message>
        <source>Failed to get local IP address</source>
        <translation>Не удалось получить локальный IP-адрес</translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation>Не удалось %1</translation>
    </message>
    <message>
        <source>Failed to read call history</source>
        <translation>Не удалось прочитать историю звонков</translation>
    </message>
    <message>
        <source>Failed db operation in calls</source>
        <translation>Ошибка операции с базой данных звонков</translation>
    </message>
    <message>
        <source>call operation</source>
        <translation>выполнить операцию звонка</translation>
    </message>
    <message>
        <source>call start</source>
        <translation>начать звонок</translation>
    </message>
    <message>
        <source>call accept</source>
        <translation>принять звонок</translation>
    </message>
    <message>
        <source>call reject</source>
        <translation>отклонить звонок</translation>
    </message>
    <message>
        <source>call update reject</source>
        <translation>отклонить изменение звонка</translation>
    </message>
    <message>
        <source>call update accept</source>
        <translation>принять изменение звонка</translation>
    </message>
    <message>
        <source>call update</source>
        <translation>изменить звонок</translation>
    </message>
    <message>
        <source>call kill</source>
        <translation>завершить звонок</translation>
    </message>
</context>
<context>
    <name>CallProcessForm</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>On Hold</source>
        <translation>На удержании</translation>
    </message>
    <message>
        <source>Caller is holding</source>
        <translation>Собеседник поставил вызов на удержание</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Hang up</source>
        <translation>Завершить</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Screen demo</source>
        <translation>Демонстрация экрана</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Набрать</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Чат</translation>
    </message>
    <message>
        <source>Call...</source>
        <translation>Вызов...</translation>
    </message>
    <message>
        <source>Call finished. Call duration was %1</source>
        <translation>Вызов завершён. Длительность вызова: %1</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Отклонён</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Занято</translation>
    </message>
</context>
<context>
    <name>CallSession</name>
    <message>
        <source>Invalid codecs</source>
        <translation>Недопустимые кодеки</translation>
    </message>
    <message>
        <source>Unable to negotiate common codecs</source>
        <translation>Не удалось согласовать общие кодеки</translation>
    </message>
    <message>
        <source>The other side&apos;s address cannot take media: nothing is sent</source>
        <translation>Адрес собеседника не может принимать звук и видео: ничего не отправляется</translation>
    </message>
    <message>
        <source>The other side&apos;s media do not reach us: sending stopped</source>
        <translation>Звук и видео собеседника не доходят до нас: отправка остановлена</translation>
    </message>
    <message>
        <source>The call ended: nothing arrived from the other side for %1 seconds</source>
        <translation>Вызов завершён: от собеседника ничего не поступало %1 с</translation>
    </message>
    <message>
        <source>Your screen cannot be shared: the call sends no picture</source>
        <translation>Не удаётся показать ваш экран: звонок идёт без изображения</translation>
    </message>
    <message>
        <source>Your camera cannot be opened: the call sends no picture</source>
        <translation>Не удаётся открыть вашу камеру: звонок идёт без изображения</translation>
    </message>
</context>
<context>
    <name>CallSessionStorage</name>
    <message>
        <source>The call ended: the connection to the server was lost</source>
        <translation>Вызов завершён: соединение с сервером потеряно</translation>
    </message>
</context>
<context>
    <name>CallsWidget</name>
    <message>
        <source>Calls</source>
        <translation>Звонки</translation>
    </message>
    <message>
        <source>Call confirmation</source>
        <translation>Подтверждение вызова</translation>
    </message>
    <message>
        <source>%1
Call this number?</source>
        <translation>%1
Позвонить на этот номер?</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Позвонить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>There is no connection to the server</source>
        <translation>Нет соединения с сервером</translation>
    </message>
    <message>
        <source>Restore the connection or try again later</source>
        <translation>Восстановите соединение или повторите попытку позже</translation>
    </message>
</context>
<context>
    <name>CanceledEventNotifyBlock</name>
    <message>
        <source>Cancellation of meeting</source>
        <translation>Отмена встречи</translation>
    </message>
    <message>
        <source>Remove event from calendar</source>
        <translation>Удалить событие из календаря</translation>
    </message>
</context>
<context>
    <name>Card</name>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
</context>
<context>
    <name>CardEditForm</name>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Card editor</source>
        <translation>Редактор карточки</translation>
    </message>
    <message>
        <source>&lt;User Avatar&gt;</source>
        <translation>&lt;User Avatar&gt;</translation>
    </message>
    <message>
        <source>Upload photo</source>
        <translation>Загрузить фото</translation>
    </message>
    <message>
        <source>Remove photo</source>
        <translation>Удалить фото</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>Отображаемое имя</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Middle Name</source>
        <translation>Отчество</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Фамилия</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Суффикс</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>ДД/ММ/ГГГГ</translation>
    </message>
    <message>
        <source>Entered date is not valid.</source>
        <translation>Введённая дата неверна.</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Организация</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Подразделение</translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation>Должность</translation>
    </message>
    <message>
        <source>Add Phone Number</source>
        <translation>Добавить номер телефона</translation>
    </message>
    <message>
        <source>Add Email Address</source>
        <translation>Добавить адрес почты</translation>
    </message>
    <message>
        <source>Add Address</source>
        <translation>Добавить адрес</translation>
    </message>
    <message>
        <source>Web Site</source>
        <translation>Веб-сайт</translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation>Домашний адрес</translation>
    </message>
    <message>
        <source>Profession</source>
        <translation>Профессия</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Заметка</translation>
    </message>
    <message>
        <source>P.O. Box</source>
        <translation>Абонентский ящик</translation>
    </message>
    <message>
        <source>Suite</source>
        <translation>Офис</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Улица</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Город</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Регион</translation>
    </message>
    <message>
        <source>Postal Code</source>
        <translation>Почтовый индекс</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Страна</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>Изображения (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
</context>
<context>
    <name>CardEditorDialog</name>
    <message>
        <source>Edit Contact</source>
        <translation>Изменить контакт</translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation>Изменить профиль</translation>
    </message>
    <message>
        <source>Profile not saved</source>
        <translation>Профиль не сохранён</translation>
    </message>
    <message>
        <source>This account keeps no contacts, so its own card cannot be saved. Your changes were not kept.</source>
        <translation>Эта учётная запись не хранит контакты, поэтому её карточку нельзя сохранить. Изменения не сохранены.</translation>
    </message>
    <message>
        <source>Maerlune is not connected to the server, so your own card cannot be saved now. Your changes were not kept.</source>
        <translation>Maerlune не подключён к серверу, поэтому сейчас вашу карточку сохранить нельзя. Изменения не сохранены.</translation>
    </message>
</context>
<context>
    <name>CardGroupEditorDialog</name>
    <message>
        <source>Edit Group</source>
        <translation>Изменить группу</translation>
    </message>
</context>
<context>
    <name>CardViewForm</name>
    <message>
        <source>Remove Friend</source>
        <translation>Удалить из друзей</translation>
    </message>
    <message>
        <source>Remove Contact</source>
        <translation>Удалить контакт</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Телефон</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Организация</translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation>Должность</translation>
    </message>
    <message>
        <source>Profession</source>
        <translation>Профессия</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>День рождения</translation>
    </message>
    <message>
        <source>Add as Friend</source>
        <translation>Добавить в друзья</translation>
    </message>
    <message>
        <source>Add as Contact</source>
        <translation>Добавить в контакты</translation>
    </message>
    <message>
        <source>User display name is not set.</source>
        <translation>Отображаемое имя пользователя не задано.</translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation>Домашний адрес</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>Веб-страница</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Заметки</translation>
    </message>
</context>
<context>
    <name>CertificateDownloadDialog</name>
    <message>
        <source>Certificate downloading</source>
        <translation>Загрузка сертификата</translation>
    </message>
    <message>
        <source>Downloading Certificate...</source>
        <translation>Загрузка сертификата...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Certificates have been downloaded.</source>
        <translation>Сертификаты загружены.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>CertificateDownloader</name>
    <message>
        <source>the server answered %1 %2</source>
        <translation>сервер ответил %1 %2</translation>
    </message>
    <message>
        <source>the transfer timed out</source>
        <translation>время передачи истекло</translation>
    </message>
    <message>
        <source>the server could not be reached</source>
        <translation>сервер недоступен</translation>
    </message>
    <message>
        <source>the server&apos;s certificate was not accepted</source>
        <translation>сертификат сервера не принят</translation>
    </message>
    <message>
        <source>network error %1</source>
        <translation>ошибка сети %1</translation>
    </message>
    <message>
        <source>The download of the certificate could not start</source>
        <translation>Не удалось начать загрузку сертификата</translation>
    </message>
    <message>
        <source>S/MIME unlock failed!</source>
        <translation>Не удалось разблокировать S/MIME!</translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation>Загрузка не удалась: %1.</translation>
    </message>
</context>
<context>
    <name>CertificateGenerateDialog</name>
    <message>
        <source>Generate certificate</source>
        <translation>Создать сертификат</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>Введите пароль</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Повторите пароль</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Password mismatch</source>
        <translation>Пароли не совпадают</translation>
    </message>
    <message>
        <source>Password is empty</source>
        <translation>Пароль пуст</translation>
    </message>
</context>
<context>
    <name>CertificateModel</name>
    <message>
        <source>Undefined organisation</source>
        <translation>Организация не указана</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Владелец</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Организация</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>До</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Действителен</translation>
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
        <translation>Не удалось создать сертификат!</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Шифрование</translation>
    </message>
</context>
<context>
    <name>CertificateViewForm</name>
    <message>
        <source>Certificate is not selected.</source>
        <translation>Сертификат не выбран.</translation>
    </message>
    <message>
        <source>If you have certificate installed to this account, you can download it by clicking &lt;i&gt;Download&lt;/i&gt; button.</source>
        <translation>Если для этой учётной записи установлен сертификат, его можно загрузить кнопкой &lt;i&gt;Скачать&lt;/i&gt;.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Or you can create a new certificate by clicking &lt;i&gt;%1&lt;/i&gt; %2</source>
        <translation>Или создайте новый сертификат, нажав &lt;i&gt;%1&lt;/i&gt; %2</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>button</source>
        <translation>кнопку</translation>
    </message>
    <message>
        <source>Issued To</source>
        <translation>Кому выдан</translation>
    </message>
    <message>
        <source>Common Name</source>
        <translation>Общее имя</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Контакт</translation>
    </message>
    <message>
        <source>Issued By</source>
        <translation>Кем выдан</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Организация</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Подразделение</translation>
    </message>
    <message>
        <source>State/Province</source>
        <translation>Регион/область</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Страна</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Действителен</translation>
    </message>
    <message>
        <source>From</source>
        <translation>С</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>По</translation>
    </message>
</context>
<context>
    <name>ChangePasswordWidget</name>
    <message>
        <source>Password Change</source>
        <translation>Смена пароля</translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>Текущий пароль</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Новый пароль</translation>
    </message>
    <message>
        <source>Reenter Password</source>
        <translation>Повторите пароль</translation>
    </message>
    <message>
        <source>Passwords do not match!</source>
        <translation>Пароли не совпадают!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Сменить</translation>
    </message>
    <message>
        <source>Change password for account %1</source>
        <translation>Смена пароля учётной записи %1</translation>
    </message>
    <message>
        <source>Current password cannot be empty!</source>
        <translation>Текущий пароль не может быть пустым!</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Ошибка сети</translation>
    </message>
    <message>
        <source>It is not possible to change password while offline.</source>
        <translation>Без подключения сменить пароль нельзя.</translation>
    </message>
    <message>
        <source>Password changed</source>
        <translation>Пароль изменён</translation>
    </message>
    <message>
        <source>Your password has been changed successfully.</source>
        <translation>Пароль успешно изменён.</translation>
    </message>
</context>
<context>
    <name>ChatContainer</name>
    <message>
        <source>Connect</source>
        <translation>Подключиться</translation>
    </message>
    <message>
        <source>An error has occured during chat initialization.</source>
        <translation>При запуске чата произошла ошибка.</translation>
    </message>
    <message>
        <source>typing</source>
        <translation>печатает</translation>
    </message>
    <message numerus="yes">
        <source>%n participant(s): %1</source>
        <translation>
            <numerusform>%n участник: %1</numerusform>
            <numerusform>%n участника: %1</numerusform>
            <numerusform>%n участников: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Connecting to chat ...</source>
        <translation>Подключение к чату ...</translation>
    </message>
    <message>
        <source>Disconnected from a chat.</source>
        <translation>Отключено от чата.</translation>
    </message>
    <message>
        <source>Failed connected to chat.</source>
        <translation>Не удалось подключиться к чату.</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>Ошибка ввода</translation>
    </message>
    <message>
        <source>Multichat subject can`t be empty</source>
        <translation>Тема группового чата не может быть пустой</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>Do Not Disturb</source>
        <translation>Не беспокоить</translation>
    </message>
    <message>
        <source>On the Phone</source>
        <translation>Разговариваю по телефону</translation>
    </message>
    <message>
        <source>Be Right Back</source>
        <translation>Скоро вернусь</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Занят</translation>
    </message>
    <message>
        <source>In a Meeting</source>
        <translation>На встрече</translation>
    </message>
    <message>
        <source>Out to Lunch</source>
        <translation>На обеде</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Отошёл</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>С мобильного</translation>
    </message>
</context>
<context>
    <name>ChatCreateContactPickerForm</name>
    <message>
        <source>Choose participants</source>
        <translation>Выберите участников</translation>
    </message>
    <message>
        <source>You can skip this step and add participant later</source>
        <translation>Этот шаг можно пропустить и добавить участников позже</translation>
    </message>
    <message>
        <source>There is no such contact in your address books.

You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation>Такого контакта нет в ваших адресных книгах.

Чат с пользователем другого домена можно начать, если для обоих доменов включено междоменное общение.</translation>
    </message>
</context>
<context>
    <name>ChatFeedWidget</name>
    <message>
        <source>Drag-n-drop your files to this area</source>
        <translation>Перетащите файлы сюда</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Конференция</translation>
    </message>
    <message>
        <source>Make conference</source>
        <translation>Начать конференцию</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation>Присоединиться к конференции</translation>
    </message>
    <message>
        <source>There is no chat</source>
        <translation>Чата нет</translation>
    </message>
</context>
<context>
    <name>ChatFiles</name>
    <message>
        <source>Bytes</source>
        <translation>байт</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>КБ</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>ГБ</translation>
    </message>
</context>
<context>
    <name>ChatHeaderWidget</name>
    <message>
        <source>Chat history is loading</source>
        <translation>Загрузка истории чата</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>recording voice message</source>
        <translation>записывает голосовое сообщение</translation>
    </message>
    <message>
        <source>typing</source>
        <translation>печатает</translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n участник</numerusform>
            <numerusform>%n участника</numerusform>
            <numerusform>%n участников</numerusform>
        </translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Not all messages loaded</source>
        <translation>Загружены не все сообщения</translation>
    </message>
</context>
<context>
    <name>ChatInvitationForm</name>
    <message>
        <source>%1 invites you to chat</source>
        <translation>%1 приглашает вас в чат</translation>
    </message>
</context>
<context>
    <name>ChatItem</name>
    <message>
        <source>Saved Messages</source>
        <translation>Сохранённые сообщения</translation>
    </message>
    <message>
        <source>deleted message</source>
        <translation>удалённое сообщение</translation>
    </message>
</context>
<context>
    <name>ChatItemForm</name>
    <message>
        <source>Draft:</source>
        <translation>Черновик:</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Вы</translation>
    </message>
</context>
<context>
    <name>ChatListWidget</name>
    <message>
        <source>Chat</source>
        <translation>Чат</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Search in Chats</source>
        <translation>Поиск в чатах</translation>
    </message>
    <message>
        <source>Create a conference</source>
        <translation>Создать конференцию</translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation>Присоединиться к конференции</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Включить уведомления</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Отключить уведомления</translation>
    </message>
    <message>
        <source>For 1 hour</source>
        <translation>На 1 час</translation>
    </message>
    <message>
        <source>For 3 hours</source>
        <translation>На 3 часа</translation>
    </message>
    <message>
        <source>For 1 day</source>
        <translation>На 1 день</translation>
    </message>
    <message>
        <source>Mute forever</source>
        <translation>Отключить навсегда</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Очистить историю</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Покинуть</translation>
    </message>
    <message>
        <source>The whole content of this chat will be permanently deleted. Proceed?</source>
        <translation>Всё содержимое этого чата будет безвозвратно удалено. Продолжить?</translation>
    </message>
    <message>
        <source>This chat will be deleted from your chat list. Proceed?</source>
        <translation>Этот чат будет удалён из списка чатов. Продолжить?</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Активные</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Скрытые</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>Приглашения</translation>
    </message>
</context>
<context>
    <name>ChatParticipantDelegate</name>
    <message>
        <source>Owner</source>
        <translation>Владелец</translation>
    </message>
    <message>
        <source>Moderator</source>
        <translation>Модератор</translation>
    </message>
</context>
<context>
    <name>ChatParticipantsModel</name>
    <message>
        <source>Owner</source>
        <translation>Владелец</translation>
    </message>
    <message>
        <source>Moderator</source>
        <translation>Модератор</translation>
    </message>
</context>
<context>
    <name>ChatQmlConnector</name>
    <message>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation>Скачать файл как...</translation>
    </message>
    <message>
        <source>This link was not opened: links of this kind are not opened from chat.</source>
        <translation>Ссылка не открыта: ссылки такого типа из чата не открываются.</translation>
    </message>
    <message>
        <source> at </source>
        <translation> в </translation>
    </message>
    <message>
        <source>[Forwarded from %1]</source>
        <translation>[Переслано от %1]</translation>
    </message>
    <message>
        <source>[In reply to %1]</source>
        <translation>[Ответ на сообщение от %1]</translation>
    </message>
</context>
<context>
    <name>ChatSelectorWidget</name>
    <message>
        <source>Forward</source>
        <translation>Переслать</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Чаты</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Контакты</translation>
    </message>
</context>
<context>
    <name>ChatV2Bridges</name>
    <message>
        <source>Chat history not stored</source>
        <translation>История чата не сохранена</translation>
    </message>
    <message>
        <source>The disk is full: the messages fetched from the server could not be stored. They are stored as soon as there is space again.</source>
        <translation>Диск заполнен: полученные с сервера сообщения не удалось сохранить. Они будут сохранены, как только появится свободное место.</translation>
    </message>
</context>
<context>
    <name>ChatV2ConferenceProviderFactory</name>
    <message>
        <source>Conference %1</source>
        <translation>Конференция %1</translation>
    </message>
</context>
<context>
    <name>ChatV2SettingsTab</name>
    <message>
        <source>Chats</source>
        <translation>Чаты</translation>
    </message>
    <message>
        <source>Add to group without invite</source>
        <translation>Добавлять в группы без приглашения</translation>
    </message>
    <message>
        <source>When somebody add you to the group you will became the member immediately, without any additional confirmation </source>
        <translation>Когда вас добавят в группу, вы сразу станете её участником, без дополнительного подтверждения </translation>
    </message>
    <message>
        <source>When somebody add you to the group you will able to choose accept or decline your membership</source>
        <translation>Когда вас добавят в группу, вы сможете принять или отклонить участие</translation>
    </message>
</context>
<context>
    <name>ChatV2TextEdit</name>
    <message>
        <source>Formatting</source>
        <translation>Оформление</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Полужирный</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Курсив</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Подчёркнутый</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>Зачёркнутый</translation>
    </message>
</context>
<context>
    <name>ChatV2Widget</name>
    <message>
        <source>This chat will be deleted from your chat list. Proceed?</source>
        <translation>Этот чат будет удалён из списка чатов. Продолжить?</translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation>Ссылка скопирована</translation>
    </message>
    <message>
        <source>%1 joined the group</source>
        <translation>%1 вступил(а) в группу</translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation>%1 покинул(а) группу</translation>
    </message>
    <message>
        <source>You removed %1 from the group</source>
        <translation>Вы удалили %1 из группы</translation>
    </message>
    <message>
        <source>%1 removed %2 from the group</source>
        <translation>%1 удалил(а) %2 из группы</translation>
    </message>
</context>
<context>
    <name>ChatViewController</name>
    <message>
        <source>Info</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Invite Links</source>
        <translation>Ссылки-приглашения</translation>
    </message>
    <message>
        <source>Group Settings</source>
        <translation>Настройки группы</translation>
    </message>
</context>
<context>
    <name>CommonEventActions</name>
    <message>
        <source>All events</source>
        <translation>Все события</translation>
    </message>
    <message>
        <source>This instance only</source>
        <translation>Только это повторение</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Edit Event</source>
        <translation>Изменить событие</translation>
    </message>
    <message>
        <source>Do you want to edit all events in series or this instance only?</source>
        <translation>Изменить все события серии или только это?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Insufficient rights to create a calendar event!</source>
        <translation>Недостаточно прав для создания события!</translation>
    </message>
    <message>
        <source>Copy Event</source>
        <translation>Копировать событие</translation>
    </message>
    <message>
        <source>Do you want to copy all events in series or this instance only?</source>
        <translation>Копировать все события серии или только это?</translation>
    </message>
    <message>
        <source>Delete Event</source>
        <translation>Удалить событие</translation>
    </message>
    <message>
        <source>Do you want to delete all events in series or this instance only?</source>
        <translation>Удалить все события серии или только это?</translation>
    </message>
    <message>
        <source>Confirm deletion</source>
        <translation>Подтвердите удаление</translation>
    </message>
    <message>
        <source>Delete this event &apos;%1&apos; and send response to attendees?</source>
        <translation>Удалить событие «%1» и отправить ответ участникам?</translation>
    </message>
    <message>
        <source>Send response</source>
        <translation>Отправить ответ</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Без ответа</translation>
    </message>
    <message>
        <source>Delete this event &apos;%1&apos;?</source>
        <translation>Удалить событие «%1»?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Do you want to save the changes and notify the attendees?</source>
        <translation>Сохранить изменения и уведомить участников?</translation>
    </message>
    <message>
        <source>Save and notify</source>
        <translation>Сохранить и уведомить</translation>
    </message>
    <message>
        <source>Don’t save</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <source>Confirm accept</source>
        <translation>Подтвердите принятие</translation>
    </message>
    <message>
        <source>Accept this event &apos;%1&apos; and send response to attendees?</source>
        <translation>Принять событие «%1» и отправить ответ участникам?</translation>
    </message>
    <message>
        <source>Accept this event &apos;%1&apos;?</source>
        <translation>Принять событие «%1»?</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Confirm tentative</source>
        <translation>Подтвердите предварительное принятие</translation>
    </message>
    <message>
        <source>Tentative this event &apos;%1&apos; and send response to attendees?</source>
        <translation>Предварительно принять событие «%1» и отправить ответ участникам?</translation>
    </message>
    <message>
        <source>Tentative this event &apos;%1&apos;?</source>
        <translation>Предварительно принять событие «%1»?</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Под вопросом</translation>
    </message>
    <message>
        <source>Confirm decline</source>
        <translation>Подтвердите отклонение</translation>
    </message>
    <message>
        <source>Decline this event &apos;%1&apos; and send response to attendees?</source>
        <translation>Отклонить событие «%1» и отправить ответ участникам?</translation>
    </message>
    <message>
        <source>Decline this event &apos;%1&apos;?</source>
        <translation>Отклонить событие «%1»?</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
</context>
<context>
    <name>CompactContactSelectionWidget</name>
    <message>
        <source>Contacts</source>
        <translation>Контакты</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Поиск...</translation>
    </message>
</context>
<context>
    <name>ConferenceChat</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>ConferenceGrid</name>
    <message>
        <source>Full screen</source>
        <translation>Во весь экран</translation>
    </message>
    <message>
        <source>Show only one</source>
        <translation>Показать только одного</translation>
    </message>
    <message>
        <source>Previous view</source>
        <translation>Предыдущий вид</translation>
    </message>
</context>
<context>
    <name>ConferenceMemberView</name>
    <message>
        <source>Participants</source>
        <translation>Участники</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Пригласить</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>There are no results for your search</source>
        <translation>По вашему запросу ничего не найдено</translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation>Ссылка скопирована</translation>
    </message>
    <message>
        <source>Link Invites</source>
        <translation>Ссылки-приглашения</translation>
    </message>
    <message>
        <source>Participants: %1</source>
        <translation>Участники: %1</translation>
    </message>
</context>
<context>
    <name>ConferencePickerWidget</name>
    <message>
        <source>Create Conference</source>
        <translation>Создать конференцию</translation>
    </message>
    <message>
        <source>Failed to fetch conference information</source>
        <translation>Не удалось получить сведения о конференции</translation>
    </message>
</context>
<context>
    <name>ConferenceWidget</name>
    <message>
        <source>MainWindow</source>
        <translation>Главное окно</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Развернуть</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Сетка</translation>
    </message>
    <message>
        <source>Main and horizontal</source>
        <translation>Главный и горизонтально</translation>
    </message>
    <message>
        <source>Main and vertical</source>
        <translation>Главный и вертикально</translation>
    </message>
    <message>
        <source>The conference could not be set up: the server&apos;s answer was not understood.</source>
        <translation>Не удалось подготовить конференцию: ответ сервера не распознан.</translation>
    </message>
    <message>
        <source>The conference&apos;s media could not be started.</source>
        <translation>Не удалось запустить звук и видео конференции.</translation>
    </message>
    <message>
        <source>Maerlune | Conference: %1</source>
        <translation>Maerlune | Конференция: %1</translation>
    </message>
    <message>
        <source>The conference could not be set up.</source>
        <translation>Не удалось подготовить конференцию.</translation>
    </message>
    <message>
        <source>Conference</source>
        <translation>Конференция</translation>
    </message>
    <message>
        <source>The connection to the conference was lost.</source>
        <translation>Соединение с конференцией потеряно.</translation>
    </message>
    <message>
        <source>The media connection to the conference failed and could not be restored. You have left the conference.</source>
        <translation>Не удалось восстановить соединение для звука и видео конференции. Вы покинули конференцию.</translation>
    </message>
</context>
<context>
    <name>ConnectionManager</name>
    <message>
        <source>Invalid response from remote server!</source>
        <translation>Неверный ответ удалённого сервера!</translation>
    </message>
    <message>
        <source>Network service error!</source>
        <translation>Ошибка сетевой службы!</translation>
    </message>
    <message>
        <source>XIMSS protocol is not supported by remote server!</source>
        <translation>Удалённый сервер не поддерживает протокол XIMSS!</translation>
    </message>
    <message>
        <source>Internal error!</source>
        <translation>Внутренняя ошибка!</translation>
    </message>
    <message>
        <source>Unknown response from remote server!</source>
        <translation>Неизвестный ответ удалённого сервера!</translation>
    </message>
    <message>
        <source>Remote server did not complete pre session transaction!</source>
        <translation>Удалённый сервер не завершил подготовку сеанса!</translation>
    </message>
</context>
<context>
    <name>ContactFolderActions</name>
    <message>
        <source>Create...</source>
        <translation>Создать...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation>Ctrl+Shift+N</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Переименовать...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>Share...</source>
        <translation>Поделиться...</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Отписаться</translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation>Удалить...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Del</source>
        <translation>Ctrl+Shift+Del</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>Создать папку</translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation>Изменить подписку...</translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation>Отписаться от пользователя</translation>
    </message>
    <message>
        <source>It is not possible to rename Folder while offline.</source>
        <translation>Без подключения переименовать папку нельзя.</translation>
    </message>
    <message>
        <source>Please select Address book.</source>
        <translation>Выберите адресную книгу.</translation>
    </message>
    <message>
        <source>Delete Folder?</source>
        <translation>Удалить папку?</translation>
    </message>
    <message>
        <source>You sure you want to delete Folder “%1”? This action is permanent!</source>
        <translation>Удалить папку «%1»? Это действие необратимо!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Select address book folder</source>
        <translation>Выберите папку адресной книги</translation>
    </message>
</context>
<context>
    <name>ContactPeerItemDelegate</name>
    <message numerus="yes">
        <source>%n members</source>
        <translation>
            <numerusform>%n участник</numerusform>
            <numerusform>%n участника</numerusform>
            <numerusform>%n участников</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ContactPickerWidget</name>
    <message>
        <source>Enter name or E-mail</source>
        <translation>Введите имя или адрес</translation>
    </message>
</context>
<context>
    <name>ContactPreviewWidget</name>
    <message>
        <source>Copy E-mail</source>
        <translation>Копировать адрес</translation>
    </message>
    <message>
        <source>Add E-mail to existing Contact</source>
        <translation>Добавить адрес к существующему контакту</translation>
    </message>
    <message>
        <source>Create Contact</source>
        <translation>Создать контакт</translation>
    </message>
    <message>
        <source>Trust Address</source>
        <translation>Доверять адресу</translation>
    </message>
    <message>
        <source>Trust Domain</source>
        <translation>Доверять домену</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Заметки</translation>
    </message>
    <message>
        <source>E-mail Copied!</source>
        <translation>Адрес скопирован!</translation>
    </message>
    <message>
        <source>Failed to preview contact</source>
        <translation>Не удалось показать контакт</translation>
    </message>
    <message>
        <source>Default contact box doesn&apos;t exist. Please, check your Contacts settings.</source>
        <translation>Папка контактов по умолчанию не существует. Проверьте настройки контактов.</translation>
    </message>
    <message>
        <source>Create new contact</source>
        <translation>Создать новый контакт</translation>
    </message>
    <message>
        <source>This user is not in your contact list. Create new contact?</source>
        <translation>Этого пользователя нет в ваших контактах. Создать новый контакт?</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Trusted</source>
        <translation>Доверенный</translation>
    </message>
</context>
<context>
    <name>ContactSettingsTab</name>
    <message>
        <source>Contacts</source>
        <translation>Контакты</translation>
    </message>
</context>
<context>
    <name>ContactsFolderModel</name>
    <message>
        <source>Buddies</source>
        <translation>Друзья</translation>
    </message>
    <message>
        <source>Simple Address Books</source>
        <translation>Простые адресные книги</translation>
    </message>
</context>
<context>
    <name>ContactsSearchWidget</name>
    <message>
        <source>Search Contacts</source>
        <translation>Поиск контактов</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>Везде</translation>
    </message>
</context>
<context>
    <name>ContactsWidget</name>
    <message>
        <source>Contacts</source>
        <translation>Контакты</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>To view or edit contact info, click onto user in the middle section of this window. </source>
        <translation>Чтобы просмотреть или изменить контакт, выберите пользователя в средней части окна. </translation>
    </message>
    <message>
        <source>Add as Friend</source>
        <translation>Добавить в друзья</translation>
    </message>
    <message>
        <source>Remove from Friends</source>
        <translation>Удалить из друзей</translation>
    </message>
    <message>
        <source>Change group...</source>
        <translation>Изменить группу...</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Новая папка</translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation>Создать папку</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Подписаться</translation>
    </message>
    <message>
        <source>Subscribe to folder</source>
        <translation>Подписаться на папку</translation>
    </message>
    <message>
        <source>Hide folders</source>
        <translation>Скрыть папки</translation>
    </message>
    <message>
        <source>Search Contacts</source>
        <translation>Поиск контактов</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Add Friend</source>
        <translation>Добавить в друзья</translation>
    </message>
    <message>
        <source>New Contact</source>
        <translation>Новый контакт</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Новая группа</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Таблица</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Импорт...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Selecting data...</source>
        <translation>Выборка данных...</translation>
    </message>
    <message numerus="yes">
        <source>Displaying %n peers</source>
        <translation>
            <numerusform>Показан %n контакт</numerusform>
            <numerusform>Показано %n контакта</numerusform>
            <numerusform>Показано %n контактов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %n peers</source>
        <translation>
            <numerusform>Найден %n контакт</numerusform>
            <numerusform>Найдено %n контакта</numerusform>
            <numerusform>Найдено %n контактов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %1 out of %n peers</source>
        <translation>
            <numerusform>Найдено %1 из %n контакта</numerusform>
            <numerusform>Найдено %1 из %n контактов</numerusform>
            <numerusform>Найдено %1 из %n контактов</numerusform>
        </translation>
    </message>
    <message>
        <source>Select address book folder</source>
        <translation>Выберите папку адресной книги</translation>
    </message>
    <message>
        <source>Select address book folder or simple address book</source>
        <translation>Выберите папку адресной книги или простую адресную книгу</translation>
    </message>
    <message>
        <source>Not enough rights to create a contact!</source>
        <translation>Недостаточно прав для создания контакта!</translation>
    </message>
    <message>
        <source>Not enough rights to create a contact group!</source>
        <translation>Недостаточно прав для создания группы контактов!</translation>
    </message>
    <message>
        <source>Remove group?</source>
        <translation>Удалить группу?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this group? This action is permanent!</source>
        <translation>Удалить эту группу? Это действие необратимо!</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Remove contact?</source>
        <translation>Удалить контакт?</translation>
    </message>
    <message>
        <source>Remove contacts?</source>
        <translation>Удалить контакты?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this user from your contact list? This action is permanent!</source>
        <translation>Удалить этого пользователя из контактов? Это действие необратимо!</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this users from your contact list? This action is permanent!</source>
        <translation>Удалить этих пользователей из контактов? Это действие необратимо!</translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation>Не удаётся добавить пользователя в друзья</translation>
    </message>
    <message>
        <source>Unable to add user to friend list because it is missing an email. Would you like to set email now?</source>
        <translation>Не удаётся добавить пользователя в друзья: не указан адрес почты. Указать его сейчас?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation>Не удаётся добавить пользователя в друзья: пользователь с таким адресом уже есть.</translation>
    </message>
    <message>
        <source>Remove friend?</source>
        <translation>Удалить из друзей?</translation>
    </message>
    <message>
        <source>Remove friends?</source>
        <translation>Удалить из друзей?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this user from your friend list?</source>
        <translation>Удалить этого пользователя из друзей?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove this users from your friend list?</source>
        <translation>Удалить этих пользователей из друзей?</translation>
    </message>
    <message>
        <source>This user doesn&apos;t seem to belong to your friend list.</source>
        <translation>Похоже, этого пользователя нет в ваших друзьях.</translation>
    </message>
    <message>
        <source>New Group...</source>
        <translation>Новая группа...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>VCard (*.vcf)</source>
        <translation>vCard (*.vcf)</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Чат</translation>
    </message>
    <message>
        <source>Audio Call</source>
        <translation>Аудиозвонок</translation>
    </message>
    <message>
        <source>Video Call</source>
        <translation>Видеозвонок</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
</context>
<context>
    <name>ContentAudio</name>
    <message>
        <source>Audio record</source>
        <translation>Аудиозапись</translation>
    </message>
    <message>
        <source> loading...</source>
        <translation> загрузка...</translation>
    </message>
    <message>
        <source> loading ERROR!</source>
        <translation> ошибка загрузки!</translation>
    </message>
</context>
<context>
    <name>ContentImage</name>
    <message>
        <source>Failed to fetch image preview</source>
        <translation>Не удалось получить превью изображения</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>Reply</source>
        <translation>Ответить</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Переслать</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Download Image</source>
        <translation>Скачать изображение</translation>
    </message>
    <message>
        <source>Download File</source>
        <translation>Скачать файл</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Copy selected text</source>
        <translation>Копировать выделенный текст</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Копировать ссылку</translation>
    </message>
    <message>
        <source>Open link</source>
        <translation>Открыть ссылку</translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation>Перейти к сообщению</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
</context>
<context>
    <name>ContextMenuFilteringEmailByDates</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>For today</source>
        <translation>За сегодня</translation>
    </message>
    <message>
        <source>During Week</source>
        <translation>За неделю</translation>
    </message>
    <message>
        <source>Per Month</source>
        <translation>За месяц</translation>
    </message>
    <message>
        <source>Between Dates</source>
        <translation>Между датами</translation>
    </message>
    <message>
        <source>For Today</source>
        <translation>За сегодня</translation>
    </message>
</context>
<context>
    <name>CoreForm</name>
    <message>
        <source>Show/Hide Maerlune</source>
        <translation>Показать/скрыть Maerlune</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Finishing Maerlune...</source>
        <translation>Завершение работы Maerlune...</translation>
    </message>
    <message>
        <source>Peer:</source>
        <translation>Собеседник:</translation>
    </message>
</context>
<context>
    <name>CreateGroupController</name>
    <message>
        <source>Create Group</source>
        <translation>Создать группу</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>No Connection</source>
        <translation>Нет соединения</translation>
    </message>
</context>
<context>
    <name>CreateP2PWidget</name>
    <message>
        <source>Create Chat</source>
        <translation>Создать чат</translation>
    </message>
    <message>
        <source>No Connection</source>
        <translation>Нет соединения</translation>
    </message>
    <message>
        <source>There is no such contact in your address books.

You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation>Такого контакта нет в ваших адресных книгах.

Чат с пользователем другого домена можно начать, если для обоих доменов включено междоменное общение.</translation>
    </message>
</context>
<context>
    <name>CreateStorageDirWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Parent Mailbox</source>
        <translation>Родительская папка</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Create Directory</source>
        <translation>Создать папку</translation>
    </message>
    <message>
        <source>Rename Directory</source>
        <translation>Переименовать папку</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Переименовать файл</translation>
    </message>
</context>
<context>
    <name>CreateTaskWidget</name>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Прикрепить</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
</context>
<context>
    <name>CryptoManager</name>
    <message>
        <source>Failed to decrypt certificate</source>
        <translation>Не удалось расшифровать сертификат</translation>
    </message>
    <message>
        <source>Failed to encrypt certificate</source>
        <translation>Не удалось зашифровать сертификат</translation>
    </message>
    <message>
        <source>Failed to create certificate</source>
        <translation>Не удалось создать сертификат</translation>
    </message>
    <message>
        <source>Failed to add certificate</source>
        <translation>Не удалось добавить сертификат</translation>
    </message>
    <message>
        <source>The private key needs a password</source>
        <translation>Для закрытого ключа нужен пароль</translation>
    </message>
    <message>
        <source>Can`t parse certificate</source>
        <translation>Не удаётся разобрать сертификат</translation>
    </message>
    <message>
        <source>Failed to load certificate</source>
        <translation>Не удалось загрузить сертификат</translation>
    </message>
    <message>
        <source>Can`t open file %1</source>
        <translation>Не удаётся открыть файл %1</translation>
    </message>
    <message>
        <source>Failed db operation in cpyto</source>
        <translation>Ошибка операции с базой данных шифрования</translation>
    </message>
</context>
<context>
    <name>CurrentDeviceWidget</name>
    <message>
        <source>This Device</source>
        <translation>Это устройство</translation>
    </message>
</context>
<context>
    <name>CustomAclMenu</name>
    <message>
        <source>Read</source>
        <translation>Чтение</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Администрирование</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Особые</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>Специальные</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>DBErrorInfo</name>
    <message>
        <source>empty</source>
        <translation>пусто</translation>
    </message>
    <message>
        <source>Error type: &apos;%1&apos;; </source>
        <translation>Тип ошибки: «%1»; </translation>
    </message>
    <message>
        <source>Database text: &apos;%1&apos;; </source>
        <translation>Текст базы данных: «%1»; </translation>
    </message>
    <message>
        <source>Driver text: &apos;%1&apos;; </source>
        <translation>Текст драйвера: «%1»; </translation>
    </message>
    <message>
        <source>Native error code: &apos;%1&apos;; </source>
        <translation>Исходный код ошибки: «%1»; </translation>
    </message>
    <message>
        <source>Text: &apos;%1&apos;</source>
        <translation>Текст: «%1»</translation>
    </message>
</context>
<context>
    <name>DebugInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>DeliveryNotify</name>
    <message>
        <source>Your E-mail has been delivered!</source>
        <translation>Ваше письмо доставлено!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been delivered.</source>
        <translation>Письмо %1, отправленное вами %2, доставлено.</translation>
    </message>
    <message>
        <source>Your E-mail has been relayed!</source>
        <translation>Ваше письмо передано дальше!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been relayed.</source>
        <translation>Письмо %1, отправленное вами %2, передано дальше.</translation>
    </message>
    <message>
        <source>Your E-mail could not be delivered!</source>
        <translation>Ваше письмо не удалось доставить!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 could not be delivered.</source>
        <translation>Письмо %1, отправленное вами %2, не удалось доставить.</translation>
    </message>
    <message>
        <source>Your E-mail has been delayed!</source>
        <translation>Доставка вашего письма задерживается!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been delayed.</source>
        <translation>Доставка письма %1, отправленного вами %2, задерживается.</translation>
    </message>
    <message>
        <source>Your E-mail has been expanded!</source>
        <translation>Ваше письмо разослано по списку!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has been expanded.</source>
        <translation>Письмо %1, отправленное вами %2, разослано по списку.</translation>
    </message>
    <message>
        <source>Your E-mail has not been delivered!</source>
        <translation>Ваше письмо не доставлено!</translation>
    </message>
    <message>
        <source>An E-mail %1 you sent to the %2 has not been delivered.</source>
        <translation>Письмо %1, отправленное вами %2, не доставлено.</translation>
    </message>
</context>
<context>
    <name>DevicesSettingsTab</name>
    <message>
        <source>Devices</source>
        <translation>Устройства</translation>
    </message>
</context>
<context>
    <name>DialerSettingsTab</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Alternative contact</source>
        <translation>Альтернативный контакт</translation>
    </message>
    <message>
        <source>Voice mail</source>
        <translation>Голосовая почта</translation>
    </message>
    <message>
        <source>Dialer</source>
        <translation>Телефон</translation>
    </message>
</context>
<context>
    <name>DialerWidget</name>
    <message>
        <source>DialerWidget</source>
        <translation>Набор номера</translation>
    </message>
    <message>
        <source>Peer or phone number...</source>
        <translation>Контакт или номер телефона...</translation>
    </message>
    <message>
        <source>Audio call</source>
        <translation>Аудиозвонок</translation>
    </message>
    <message>
        <source>Video call</source>
        <translation>Видеозвонок</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>DialogItem</name>
    <message>
        <source>Calendar alarm</source>
        <translation>Напоминание календаря</translation>
    </message>
</context>
<context>
    <name>DialogsManager</name>
    <message>
        <source>Failed DB operation for chats</source>
        <translation>Ошибка операции с базой данных чатов</translation>
    </message>
    <message>
        <source>Can`t create chat</source>
        <translation>Не удалось создать чат</translation>
    </message>
    <message>
        <source>signal bind</source>
        <translation>связать сигнал</translation>
    </message>
    <message>
        <source>Failded to %1</source>
        <translation>Не удалось %1</translation>
    </message>
    <message>
        <source>Groupchat has been removed</source>
        <translation>Групповой чат удалён</translation>
    </message>
    <message>
        <source>Failed to send message</source>
        <translation>Не удалось отправить сообщение</translation>
    </message>
    <message>
        <source>Failed to read chat parameters</source>
        <translation>Не удалось прочитать параметры чата</translation>
    </message>
    <message>
        <source>Failed to create chat</source>
        <translation>Не удалось создать чат</translation>
    </message>
    <message>
        <source>update chat subject</source>
        <translation>обновить тему чата</translation>
    </message>
    <message>
        <source>Failed to delete chat</source>
        <translation>Не удалось удалить чат</translation>
    </message>
    <message>
        <source>Group Chat</source>
        <translation>Групповой чат</translation>
    </message>
    <message>
        <source>It is not possible to create Group Chat while offline!</source>
        <translation>Без подключения создать групповой чат нельзя!</translation>
    </message>
    <message>
        <source>Create multichat network error</source>
        <translation>Сетевая ошибка при создании группового чата</translation>
    </message>
    <message>
        <source>Failed to create chat: unknown error has occured!</source>
        <translation>Не удалось создать чат: неизвестная ошибка!</translation>
    </message>
</context>
<context>
    <name>DirectoryBook</name>
    <message>
        <source>Failed db operation in directory book</source>
        <translation>Ошибка операции с базой данных каталога</translation>
    </message>
    <message>
        <source>Failed to read directory book</source>
        <translation>Не удалось прочитать каталог</translation>
    </message>
</context>
<context>
    <name>DirectoryPeerEditForm</name>
    <message>
        <source>Display Name</source>
        <translation>Отображаемое имя</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
</context>
<context>
    <name>DividerDate</name>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
</context>
<context>
    <name>DividerGap</name>
    <message>
        <source>Loading messages…</source>
        <translation>Загрузка сообщений…</translation>
    </message>
    <message>
        <source>Messages could not be loaded. Click to try again</source>
        <translation>Не удалось загрузить сообщения. Нажмите, чтобы повторить</translation>
    </message>
</context>
<context>
    <name>DividerUnread</name>
    <message>
        <source>Unread messages</source>
        <translation>Непрочитанные сообщения</translation>
    </message>
</context>
<context>
    <name>DomainBook</name>
    <message>
        <source>Failed db operation in Domain Book</source>
        <translation>Ошибка операции с базой данных адресной книги домена</translation>
    </message>
    <message>
        <source>Failed to read domain book</source>
        <translation>Не удалось прочитать адресную книгу домена</translation>
    </message>
</context>
<context>
    <name>DomainBookReader</name>
    <message>
        <source>Failed db operation in domain book</source>
        <translation>Ошибка операции с базой данных адресной книги домена</translation>
    </message>
</context>
<context>
    <name>DownloadedFileOpener</name>
    <message>
        <source>&quot;%1&quot; is a program or a launcher and may run on this computer. Open it anyway?</source>
        <translation>«%1» — программа или ярлык запуска и может выполниться на этом компьютере. Всё равно открыть?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos;.</source>
        <translation>Не удалось открыть файл «%1».</translation>
    </message>
</context>
<context>
    <name>EditWebView</name>
    <message>
        <source>Spelling suggestions</source>
        <translation>Варианты написания</translation>
    </message>
    <message>
        <source>Add to dictionary</source>
        <translation>Добавить в словарь</translation>
    </message>
    <message>
        <source>Paste text only</source>
        <translation>Вставить только текст</translation>
    </message>
    <message>
        <source>Insert link</source>
        <translation>Вставить ссылку</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Шрифты</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>Remove style</source>
        <translation>Убрать оформление</translation>
    </message>
    <message>
        <source>Insert Row Above</source>
        <translation>Вставить строку выше</translation>
    </message>
    <message>
        <source>Insert Row Below</source>
        <translation>Вставить строку ниже</translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation>Вставить столбец слева</translation>
    </message>
    <message>
        <source>Insert Column Right</source>
        <translation>Вставить столбец справа</translation>
    </message>
    <message>
        <source>Delete Column</source>
        <translation>Удалить столбец</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>Удалить строку</translation>
    </message>
</context>
<context>
    <name>ElidedLabel</name>
    <message>
        <source>Copy selected</source>
        <translation>Копировать выделенное</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Копировать всё</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>EmailCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Не удалось </translation>
    </message>
</context>
<context>
    <name>EmailCommandSend</name>
    <message>
        <source>Failed to encrypt email</source>
        <translation>Не удалось зашифровать письмо</translation>
    </message>
</context>
<context>
    <name>EmailExporter</name>
    <message>
        <source>The account has no mail service.</source>
        <translation>У учётной записи нет почтовой службы.</translation>
    </message>
    <message>
        <source>Import path cannot be empty!</source>
        <translation>Путь импорта не может быть пустым!</translation>
    </message>
    <message>
        <source>The local folder %1 cannot be created.</source>
        <translation>Не удаётся создать локальную папку %1.</translation>
    </message>
    <message>
        <source>The E-mails of %1 could not be stored locally; nothing was removed from the server.</source>
        <translation>Письма из %1 не удалось сохранить локально; на сервере ничего не удалено.</translation>
    </message>
    <message>
        <source>Not every E-mail was downloaded; the server copies were kept.</source>
        <translation>Загружены не все письма; копии на сервере сохранены.</translation>
    </message>
    <message>
        <source>The account has no mail service; the server copies were kept.</source>
        <translation>У учётной записи нет почтовой службы; копии на сервере сохранены.</translation>
    </message>
    <message>
        <source>The folder %1 was not removed from the server.</source>
        <translation>Папка %1 не удалена с сервера.</translation>
    </message>
    <message numerus="yes">
        <source>%n E-mail(s) were not removed from the server.</source>
        <translation>
            <numerusform>%n письмо не удалено с сервера.</numerusform>
            <numerusform>%n письма не удалены с сервера.</numerusform>
            <numerusform>%n писем не удалены с сервера.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EmailImporter</name>
    <message>
        <source>The files of the message could not be prepared for the upload.</source>
        <translation>Не удалось подготовить файлы письма к выгрузке.</translation>
    </message>
    <message>
        <source>The message could not be put into %1</source>
        <translation>Не удалось поместить письмо в %1</translation>
    </message>
    <message>
        <source>The account has no mail service.</source>
        <translation>У учётной записи нет почтовой службы.</translation>
    </message>
    <message>
        <source>The message could not be stored in the account&apos;s mail cache.</source>
        <translation>Не удалось сохранить письмо в почтовом кэше учётной записи.</translation>
    </message>
    <message>
        <source>The message could not be sent to the server.</source>
        <translation>Не удалось отправить письмо на сервер.</translation>
    </message>
</context>
<context>
    <name>EmailLocalStorageSystem</name>
    <message>
        <source>Archive</source>
        <translation>Архив</translation>
    </message>
</context>
<context>
    <name>EmailMenu</name>
    <message>
        <source>Reply...</source>
        <translation>Ответить...</translation>
    </message>
    <message>
        <source>Reply All...</source>
        <translation>Ответить всем...</translation>
    </message>
    <message>
        <source>Forward as attachment...</source>
        <translation>Переслать вложением...</translation>
    </message>
    <message>
        <source>Forward inline...</source>
        <translation>Переслать в тексте...</translation>
    </message>
    <message>
        <source>Redirect...</source>
        <translation>Перенаправить...</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Отметить как прочитанное</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Отметить как непрочитанное</translation>
    </message>
    <message>
        <source>Mark as Favorite</source>
        <translation>Добавить в избранное</translation>
    </message>
    <message>
        <source>Remove Favorite</source>
        <translation>Убрать из избранного</translation>
    </message>
    <message>
        <source>Put a tag...</source>
        <translation>Поставить метку...</translation>
    </message>
    <message>
        <source>Move email</source>
        <translation>Переместить письмо</translation>
    </message>
    <message>
        <source>Move to server...</source>
        <translation>Переместить на сервер...</translation>
    </message>
    <message>
        <source>Move to local...</source>
        <translation>Переместить в локальную папку...</translation>
    </message>
    <message>
        <source>Copy email</source>
        <translation>Копировать письмо</translation>
    </message>
    <message>
        <source>Copy to server...</source>
        <translation>Копировать на сервер...</translation>
    </message>
    <message>
        <source>Copy to local...</source>
        <translation>Копировать в локальную папку...</translation>
    </message>
    <message>
        <source>Save Email...</source>
        <translation>Сохранить письмо...</translation>
    </message>
    <message>
        <source>Print mail...</source>
        <translation>Печать письма...</translation>
    </message>
    <message>
        <source>Email source code...</source>
        <translation>Исходный текст письма...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Mark to delete</source>
        <translation>Пометить на удаление</translation>
    </message>
    <message>
        <source>Unmark to delete</source>
        <translation>Снять пометку удаления</translation>
    </message>
    <message>
        <source>Convert to event</source>
        <translation>Преобразовать в событие</translation>
    </message>
    <message>
        <source>Convert to task</source>
        <translation>Преобразовать в задачу</translation>
    </message>
    <message>
        <source>Convert to rule</source>
        <translation>Преобразовать в правило</translation>
    </message>
    <message>
        <source>Recall</source>
        <translation>Отозвать</translation>
    </message>
    <message>
        <source>Spam</source>
        <translation>Спам</translation>
    </message>
    <message>
        <source>Not Spam</source>
        <translation>Не спам</translation>
    </message>
    <message>
        <source>Search by subject</source>
        <translation>Искать по теме</translation>
    </message>
    <message>
        <source>Move to trash</source>
        <translation>Переместить в корзину</translation>
    </message>
    <message>
        <source>Forwarding E-mails</source>
        <translation>Пересылка писем</translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to forward them?</source>
        <translation>
            <numerusform>Вы выбрали %n письмо
Переслать его?</numerusform>
            <numerusform>Вы выбрали %n письма
Переслать их?</numerusform>
            <numerusform>Вы выбрали %n писем
Переслать их?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>You chose %n mails for deleting.

</source>
        <translation>
            <numerusform>Вы выбрали для удаления %n письмо.

</numerusform>
            <numerusform>Вы выбрали для удаления %n письма.

</numerusform>
            <numerusform>Вы выбрали для удаления %n писем.

</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>There are %n local mails among them.
Local mails will be deleted permanently.</source>
        <translation>
            <numerusform>Среди них %n локальное письмо.
Локальные письма удаляются безвозвратно.</numerusform>
            <numerusform>Среди них %n локальных письма.
Локальные письма удаляются безвозвратно.</numerusform>
            <numerusform>Среди них %n локальных писем.
Локальные письма удаляются безвозвратно.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>There are %n server E-mails
Are you sure you want to delete them from server?</source>
        <translation>
            <numerusform>Среди них %n письмо на сервере
Удалить его с сервера?</numerusform>
            <numerusform>Среди них %n письма на сервере
Удалить их с сервера?</numerusform>
            <numerusform>Среди них %n писем на сервере
Удалить их с сервера?</numerusform>
        </translation>
    </message>
    <message>
        <source>Are you sure you want to delete this E-mail from server?</source>
        <translation>Удалить это письмо с сервера?</translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to delete them from server?</source>
        <translation>
            <numerusform>Вы выбрали %n письмо
Удалить его с сервера?</numerusform>
            <numerusform>Вы выбрали %n письма
Удалить их с сервера?</numerusform>
            <numerusform>Вы выбрали %n писем
Удалить их с сервера?</numerusform>
        </translation>
    </message>
    <message>
        <source>You chose local mail for deleting.
This operation cannot be undone.</source>
        <translation>Вы выбрали для удаления локальное письмо.
Это действие нельзя отменить.</translation>
    </message>
    <message numerus="yes">
        <source>You chose %n local mails for deleting.
This operation cannot be undone.</source>
        <translation>
            <numerusform>Вы выбрали для удаления %n локальное письмо.
Это действие нельзя отменить.</numerusform>
            <numerusform>Вы выбрали для удаления %n локальных письма.
Это действие нельзя отменить.</numerusform>
            <numerusform>Вы выбрали для удаления %n локальных писем.
Это действие нельзя отменить.</numerusform>
        </translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Подтвердите удаление</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Removed E-mail Mailbox is not set</source>
        <translation>Папка для удалённых писем не задана</translation>
    </message>
    <message>
        <source>Mailbox for removed E-emails hasn&apos;t been found for the current user. Mailbox &apos;%1&apos; most likely has been renamed or removed.</source>
        <translation>Папка для удалённых писем текущего пользователя не найдена. Вероятно, папка «%1» переименована или удалена.</translation>
    </message>
    <message>
        <source>Manage tags</source>
        <translation>Управление метками</translation>
    </message>
    <message>
        <source>Remove all tags</source>
        <translation>Убрать все метки</translation>
    </message>
    <message>
        <source>Save email</source>
        <translation>Сохранить письмо</translation>
    </message>
    <message>
        <source>Save emails</source>
        <translation>Сохранить письма</translation>
    </message>
    <message>
        <source>Redirecting E-mail(s)</source>
        <translation>Перенаправление писем</translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n E-mails
Are you sure you want to redirect them?</source>
        <translation>
            <numerusform>Вы выбрали %n письмо
Перенаправить его?</numerusform>
            <numerusform>Вы выбрали %n письма
Перенаправить их?</numerusform>
            <numerusform>Вы выбрали %n писем
Перенаправить их?</numerusform>
        </translation>
    </message>
    <message>
        <source>Recall email?</source>
        <translation>Отозвать письмо?</translation>
    </message>
    <message>
        <source>Are you sure you want to recall the email?
All recipients will have this email deleted.</source>
        <translation>Отозвать письмо?
Оно будет удалено у всех получателей.</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
</context>
<context>
    <name>EmailMoveWidget</name>
    <message>
        <source>Remote</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Локально</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Create Mailbox</source>
        <translation>Создать папку</translation>
    </message>
</context>
<context>
    <name>EmailSender</name>
    <message>
        <source>%1 on behalf of %2</source>
        <translation>%1 от имени %2</translation>
    </message>
</context>
<context>
    <name>EmbeddedModuleCalendarProvider</name>
    <message>
        <source>Calendar</source>
        <translation>Календарь</translation>
    </message>
</context>
<context>
    <name>EmbeddedModuleCalendarWidget</name>
    <message>
        <source>My Calendar</source>
        <translation>Мой календарь</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Создать событие</translation>
    </message>
</context>
<context>
    <name>ErrorMessageWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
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
        <translation>(Без названия)</translation>
    </message>
</context>
<context>
    <name>EventBlockFormDelegate</name>
    <message>
        <source>(No Title)</source>
        <translation>(Без названия)</translation>
    </message>
</context>
<context>
    <name>EventComposerDialog</name>
    <message>
        <source>Local Computer</source>
        <translation>Этот компьютер</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Файловое хранилище</translation>
    </message>
    <message>
        <source>Exception of %1 calendar event</source>
        <translation>Исключение события %1</translation>
    </message>
    <message>
        <source>Event Composer Error</source>
        <translation>Ошибка редактора событий</translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event Start datetime must be set before event End datetime.</source>
        <translation>Произошла ошибка!&lt;br&gt;Начало события должно быть раньше его окончания.</translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event recurrence &lt;b&gt;End by&lt;/b&gt; date must be set after event &lt;b&gt;Start&lt;/b&gt; date.</source>
        <translation>Произошла ошибка!&lt;br&gt;Дата &lt;b&gt;окончания&lt;/b&gt; повторений должна быть позже &lt;b&gt;начала&lt;/b&gt; события.</translation>
    </message>
    <message>
        <source>An error has occured!&lt;br&gt;Event recurrence &lt;b&gt;End by&lt;/b&gt; date must be set after event &lt;b&gt;End&lt;/b&gt; date.</source>
        <translation>Произошла ошибка!&lt;br&gt;Дата &lt;b&gt;окончания&lt;/b&gt; повторений должна быть позже &lt;b&gt;окончания&lt;/b&gt; события.</translation>
    </message>
    <message>
        <source>File transfer is still in progress.</source>
        <translation>Передача файлов ещё не завершена.</translation>
    </message>
    <message>
        <source>Days of the week not selected by frequency</source>
        <translation>Не выбраны дни недели для повторения</translation>
    </message>
    <message>
        <source>error</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>Calendar don`t selected</source>
        <translation>Календарь не выбран</translation>
    </message>
    <message>
        <source>Can`t find calendar %1</source>
        <translation>Календарь %1 не найден</translation>
    </message>
    <message>
        <source>Saving changes</source>
        <translation>Сохранение изменений</translation>
    </message>
    <message>
        <source>Publish event and exit?</source>
        <translation>Опубликовать событие и выйти?</translation>
    </message>
    <message>
        <source>Pick Time</source>
        <translation>Выбрать время</translation>
    </message>
    <message>
        <source>Add Conference</source>
        <translation>Добавить конференцию</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Выключено</translation>
    </message>
    <message>
        <source>0 min</source>
        <translation>0 мин</translation>
    </message>
    <message>
        <source>5 min</source>
        <translation>5 мин</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 мин</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 мин</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 мин</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 час</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 часа</translation>
    </message>
    <message>
        <source>3 hours</source>
        <translation>3 часа</translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation>4 часа</translation>
    </message>
    <message>
        <source>5 hours</source>
        <translation>5 часов</translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation>6 часов</translation>
    </message>
    <message>
        <source>7 hours</source>
        <translation>7 часов</translation>
    </message>
    <message>
        <source>8 hours</source>
        <translation>8 часов</translation>
    </message>
    <message>
        <source>12 hours</source>
        <translation>12 часов</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 день</translation>
    </message>
    <message>
        <source>2 days</source>
        <translation>2 дня</translation>
    </message>
    <message>
        <source>3 days</source>
        <translation>3 дня</translation>
    </message>
    <message>
        <source>4 days</source>
        <translation>4 дня</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 неделя</translation>
    </message>
    <message>
        <source>2 weeks</source>
        <translation>2 недели</translation>
    </message>
    <message>
        <source>3 weeks</source>
        <translation>3 недели</translation>
    </message>
</context>
<context>
    <name>EventForwardWidget</name>
    <message>
        <source>Forward event</source>
        <translation>Переслать событие</translation>
    </message>
    <message>
        <source>Choose to whom you want to forward the event from the domain book or enter email in the search field.</source>
        <translation>Выберите в адресной книге домена, кому переслать событие, или введите адрес в поле поиска.</translation>
    </message>
</context>
<context>
    <name>EventLineDelegate</name>
    <message>
        <source>(No Title)</source>
        <translation>(Без названия)</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Весь день</translation>
    </message>
    <message>
        <source> days</source>
        <translation> дн.</translation>
    </message>
</context>
<context>
    <name>EventPreviewFactory</name>
    <message>
        <source>all day</source>
        <translation>весь день</translation>
    </message>
</context>
<context>
    <name>EventReplyWidget</name>
    <message>
        <source>Do not send a response</source>
        <translation>Не отправлять ответ</translation>
    </message>
    <message>
        <source>Send the response now</source>
        <translation>Отправить ответ сейчас</translation>
    </message>
    <message>
        <source>Response  with comment</source>
        <translation>Ответить с комментарием</translation>
    </message>
    <message>
        <source>Propose new time</source>
        <translation>Предложить новое время</translation>
    </message>
</context>
<context>
    <name>EventTextFactory</name>
    <message>
        <source>(Exception)</source>
        <translation>(Исключение)</translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation>Приоритет:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Место:</translation>
    </message>
    <message>
        <source>Attendees:</source>
        <translation>Участники:</translation>
    </message>
    <message>
        <source>(Optional)</source>
        <translation>(Необязательно)</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Описание:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Комментарий:</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Средний</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Низкий</translation>
    </message>
</context>
<context>
    <name>EventViewDialog</name>
    <message>
        <source>Convert to E-mail</source>
        <translation>Преобразовать в письмо</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Переслать</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Под вопросом</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Календарь</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Место</translation>
    </message>
    <message>
        <source>Organizer</source>
        <translation>Организатор</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Участники</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Напоминание</translation>
    </message>
    <message>
        <source>(No Title)</source>
        <translation>(Без названия)</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Личное</translation>
    </message>
</context>
<context>
    <name>FeedMessageActions</name>
    <message>
        <source>Message is not found</source>
        <translation>Сообщение не найдено</translation>
    </message>
    <message>
        <source>Chat is not found</source>
        <translation>Чат не найден</translation>
    </message>
</context>
<context>
    <name>FileDirPathLabel</name>
    <message>
        <source>My Files</source>
        <translation>Мои файлы</translation>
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
        <translation>Создан: </translation>
    </message>
    <message>
        <source>&lt; Date &gt;</source>
        <translation>&lt; Date &gt;</translation>
    </message>
    <message>
        <source>Modified: </source>
        <translation>Изменён: </translation>
    </message>
    <message>
        <source>Directories:</source>
        <translation>Папки:</translation>
    </message>
    <message>
        <source>&lt; Directory Count &gt;</source>
        <translation>&lt; Directory Count &gt;</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Файлы:</translation>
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
        <translation>Папка</translation>
    </message>
    <message>
        <source>My Files</source>
        <translation>Мои файлы</translation>
    </message>
    <message>
        <source>Available only to me</source>
        <translation>Доступно только мне</translation>
    </message>
    <message>
        <source>Available to %1 user(s)</source>
        <translation>Доступно пользователям: %1</translation>
    </message>
</context>
<context>
    <name>FileSizeValidator</name>
    <message>
        <source>No Error</source>
        <translation>Нет ошибки</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Путь пуст</translation>
    </message>
    <message>
        <source>Available size is less than 0</source>
        <translation>Размер меньше 0</translation>
    </message>
    <message>
        <source>Path is not valid</source>
        <translation>Путь недействителен</translation>
    </message>
    <message>
        <source>No space available</source>
        <translation>Недостаточно свободного места</translation>
    </message>
</context>
<context>
    <name>FileTransferHistoryWidget</name>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Uploaded</source>
        <translation>Отправленные</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Загруженные</translation>
    </message>
    <message>
        <source>In&#xa0;Progress</source>
        <translation>В&#xa0;процессе</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Остановленные</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>С ошибкой</translation>
    </message>
    <message>
        <source>File History</source>
        <translation>История файлов</translation>
    </message>
    <message>
        <source>Hide Completed</source>
        <translation>Скрыть завершённые</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>File &apos;%1&apos; doesn&apos;t exist!</source>
        <translation>Файл «%1» не существует!</translation>
    </message>
    <message>
        <source>Couldn&apos;t open file &apos;%1&apos; in folder &apos;%2&apos;.</source>
        <translation>Не удалось открыть файл «%1» в папке «%2».</translation>
    </message>
    <message>
        <source>Couldn&apos;t open folder &apos;%1&apos;.</source>
        <translation>Не удалось открыть папку «%1».</translation>
    </message>
    <message>
        <source>No files have been sent or received yet.</source>
        <translation>Файлы ещё не отправлялись и не загружались.</translation>
    </message>
</context>
<context>
    <name>FileTransferWidget</name>
    <message>
        <source>Open Folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Возобновить</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>FileUploadManager</name>
    <message>
        <source>The account is gone.</source>
        <translation>Учётная запись больше не существует.</translation>
    </message>
</context>
<context>
    <name>FileView</name>
    <message>
        <source>&quot;%1&quot; is a program. Do you want to run it?</source>
        <translation>«%1» — программа. Запустить её?</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Файлов нет</translation>
    </message>
    <message>
        <source>The file could not be saved</source>
        <translation>Не удалось сохранить файл</translation>
    </message>
</context>
<context>
    <name>FolderManager</name>
    <message>
        <source>calendar</source>
        <translation>календарь</translation>
    </message>
    <message>
        <source>address book</source>
        <translation>адресная книга</translation>
    </message>
    <message>
        <source>mailbox</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>Failed db operation in %1</source>
        <translation>Ошибка операции с базой данных: %1</translation>
    </message>
    <message>
        <source>Failed to read %1 acl rights</source>
        <translation>Не удалось прочитать права доступа: %1</translation>
    </message>
    <message>
        <source>Failed to get %1 list</source>
        <translation>Не удалось получить список: %1</translation>
    </message>
    <message>
        <source>Failed to read %1 subscriptions</source>
        <translation>Не удалось прочитать подписки: %1</translation>
    </message>
    <message>
        <source>Failed to update %1 subscriptions</source>
        <translation>Не удалось обновить подписки: %1</translation>
    </message>
    <message>
        <source>Failed to get %1 subscriptions list</source>
        <translation>Не удалось получить список подписок: %1</translation>
    </message>
    <message>
        <source>Failed to create %1</source>
        <translation>Не удалось создать: %1</translation>
    </message>
    <message>
        <source>This name &apos;%1&apos; already exists.</source>
        <translation>Имя «%1» уже существует.</translation>
    </message>
</context>
<context>
    <name>FolderReader</name>
    <message>
        <source>reopen</source>
        <translation>повторно открыть</translation>
    </message>
    <message>
        <source>open</source>
        <translation>открыть</translation>
    </message>
    <message>
        <source>close</source>
        <translation>закрыть</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>просмотреть</translation>
    </message>
    <message>
        <source>sync</source>
        <translation>синхронизировать</translation>
    </message>
    <message>
        <source>Failed to %1 %2</source>
        <translation>Не удалось %1 %2</translation>
    </message>
    <message>
        <source>Failed DB operation for %1</source>
        <translation>Ошибка операции с базой данных для %1</translation>
    </message>
</context>
<context>
    <name>ForwardMessage</name>
    <message>
        <source>Forwarded from:</source>
        <translation>Переслано от:</translation>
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
        <translation>Кому: </translation>
    </message>
    <message>
        <source>CC:</source>
        <translation>Копия:</translation>
    </message>
    <message>
        <source>BCC:</source>
        <translation>Скрытая копия:</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
</context>
<context>
    <name>GanttUsersList</name>
    <message>
        <source>Optional participants:</source>
        <translation>Необязательные участники:</translation>
    </message>
    <message>
        <source>Required participants:</source>
        <translation>Обязательные участники:</translation>
    </message>
</context>
<context>
    <name>GeneralSettingsTab</name>
    <message>
        <source>Classic</source>
        <translation>Классический</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Космос</translation>
    </message>
    <message>
        <source>theme</source>
        <translation>тема</translation>
    </message>
    <message>
        <source>time zone</source>
        <translation>часовой пояс</translation>
    </message>
    <message>
        <source>high DPI scaling</source>
        <translation>масштабирование для высокого DPI</translation>
    </message>
    <message>
        <source>Changing the %1 requires a restart of the application.</source>
        <translation>Изменение параметров (%1) требует перезапуска приложения.</translation>
    </message>
    <message>
        <source>Sign in to an account to send feedback with the log files.</source>
        <translation>Войдите в учётную запись, чтобы отправить отзыв с файлами журналов.</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Общие настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>Часовой пояс</translation>
    </message>
    <message>
        <source>High DPI scaling</source>
        <translation>Масштабирование для высокого DPI</translation>
    </message>
    <message>
        <source>Interface style</source>
        <translation>Стиль интерфейса</translation>
    </message>
    <message>
        <source>Holiday look&amp;&amp;feel</source>
        <translation>Праздничное оформление</translation>
    </message>
    <message>
        <source>Help Developers</source>
        <translation>Помочь разработчикам</translation>
    </message>
    <message>
        <source>We would love to hear your thoughts, suggestions, questions or any issues you have encountered while using application. Your feedback will help us make application even better. To send a message, please use form below.</source>
        <translation>Нам важно узнать ваши мысли, предложения, вопросы и о проблемах, с которыми вы столкнулись при работе с приложением. Ваш отзыв поможет сделать приложение ещё лучше. Чтобы отправить сообщение, воспользуйтесь формой ниже.</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Обратная связь</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
</context>
<context>
    <name>GenericErrorInfo</name>
    <message>
        <source>Error text: &apos;%1&apos;</source>
        <translation>Текст ошибки: «%1»</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>пусто</translation>
    </message>
</context>
<context>
    <name>GenericUserChatDelegate</name>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n участник</numerusform>
            <numerusform>%n участника</numerusform>
            <numerusform>%n участников</numerusform>
        </translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
</context>
<context>
    <name>GenitiveCaseMonthName</name>
    <message>
        <source>January</source>
        <translation>января</translation>
    </message>
    <message>
        <source>February</source>
        <translation>февраля</translation>
    </message>
    <message>
        <source>March</source>
        <translation>марта</translation>
    </message>
    <message>
        <source>April</source>
        <translation>апреля</translation>
    </message>
    <message>
        <source>May</source>
        <translation>мая</translation>
    </message>
    <message>
        <source>June</source>
        <translation>июня</translation>
    </message>
    <message>
        <source>July</source>
        <translation>июля</translation>
    </message>
    <message>
        <source>August</source>
        <translation>августа</translation>
    </message>
    <message>
        <source>September</source>
        <translation>сентября</translation>
    </message>
    <message>
        <source>October</source>
        <translation>октября</translation>
    </message>
    <message>
        <source>November</source>
        <translation>ноября</translation>
    </message>
    <message>
        <source>December</source>
        <translation>декабря</translation>
    </message>
</context>
<context>
    <name>GroupChatCreateWidget</name>
    <message>
        <source>Group name</source>
        <translation>Название группы</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Chat description</source>
        <translation>Описание чата</translation>
    </message>
</context>
<context>
    <name>GroupChatEditWidget</name>
    <message>
        <source>Group name</source>
        <translation>Название группы</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Chat description</source>
        <translation>Описание чата</translation>
    </message>
    <message>
        <source>Upload photo</source>
        <translation>Загрузить фото</translation>
    </message>
    <message>
        <source>Remove photo</source>
        <translation>Удалить фото</translation>
    </message>
    <message>
        <source>Chat photo size is too large</source>
        <translation>Фото чата слишком большое</translation>
    </message>
</context>
<context>
    <name>GroupChatInviteWidget</name>
    <message>
        <source>Add members</source>
        <translation>Добавить участников</translation>
    </message>
    <message>
        <source>Add by Link</source>
        <translation>Добавить по ссылке</translation>
    </message>
    <message>
        <source>There is no such contact in your address books.</source>
        <translation>Такого контакта нет в ваших адресных книгах.</translation>
    </message>
    <message>
        <source>You may start the chat with the user of other domain if the multi-domain communications are switched on for both domains.</source>
        <translation>Чат с пользователем другого домена можно начать, если для обоих доменов включено междоменное общение.</translation>
    </message>
</context>
<context>
    <name>GroupChatPermissionsWidget</name>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Permissions for members</source>
        <translation>Права участников</translation>
    </message>
    <message>
        <source>Show previous history</source>
        <translation>Показывать прежнюю историю</translation>
    </message>
    <message>
        <source>Message Forwarding</source>
        <translation>Пересылка сообщений</translation>
    </message>
    <message>
        <source>Guest Members</source>
        <translation>Гости</translation>
    </message>
    <message>
        <source>Send Messages</source>
        <translation>Отправка сообщений</translation>
    </message>
    <message>
        <source>Send Files</source>
        <translation>Отправка файлов</translation>
    </message>
    <message>
        <source>Invite Users</source>
        <translation>Приглашение пользователей</translation>
    </message>
    <message>
        <source>Edit or Delete Messages</source>
        <translation>Изменение и удаление сообщений</translation>
    </message>
    <message>
        <source>Pin Messages</source>
        <translation>Закрепление сообщений</translation>
    </message>
</context>
<context>
    <name>GroupChatViewWidget</name>
    <message>
        <source>Invite</source>
        <translation>Пригласить</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Уведомлять</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Покинуть</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Участники</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Фото</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Голосовые</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Ссылки</translation>
    </message>
    <message>
        <source>Pending invitations</source>
        <translation>Ожидающие приглашения</translation>
    </message>
    <message>
        <source>Remove %1 from the group?</source>
        <translation>Удалить %1 из группы?</translation>
    </message>
    <message>
        <source>Show More</source>
        <translation>Показать ещё</translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n участник</numerusform>
            <numerusform>%n участника</numerusform>
            <numerusform>%n участников</numerusform>
        </translation>
    </message>
    <message>
        <source>Group Settings</source>
        <translation>Настройки группы</translation>
    </message>
    <message>
        <source>Link Invites</source>
        <translation>Приглашения по ссылке</translation>
    </message>
    <message>
        <source>Cancel invitation</source>
        <translation>Отменить приглашение</translation>
    </message>
    <message>
        <source>%1 could not be removed from the group</source>
        <translation>Не удалось удалить %1 из группы</translation>
    </message>
</context>
<context>
    <name>GroupContactForm</name>
    <message>
        <source>User name</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
</context>
<context>
    <name>GroupEditForm</name>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Add user</source>
        <translation>Добавить пользователя</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>GroupInvitationUrlHandler</name>
    <message>
        <source>Failed to join group</source>
        <translation>Не удалось вступить в группу</translation>
    </message>
</context>
<context>
    <name>GroupPhotoPicker</name>
    <message>
        <source>Select group avatar</source>
        <translation>Выберите аватар группы</translation>
    </message>
    <message>
        <source>Image files (*.jpg *.jpeg *.png *.webp)</source>
        <translation>Изображения (*.jpg *.jpeg *.png *.webp)</translation>
    </message>
</context>
<context>
    <name>GroupPhotoViewerWindow</name>
    <message>
        <source>Save image</source>
        <translation>Сохранить изображение</translation>
    </message>
</context>
<context>
    <name>GroupViewForm</name>
    <message>
        <source>Delete Group</source>
        <translation>Удалить группу</translation>
    </message>
    <message>
        <source>Send email</source>
        <translation>Отправить письмо</translation>
    </message>
    <message>
        <source>Start chat</source>
        <translation>Начать чат</translation>
    </message>
</context>
<context>
    <name>HintDetailsSearch</name>
    <message>
        <source>Limited E-mail collection</source>
        <translation>Неполная коллекция писем</translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation>Перейти к настройкам</translation>
    </message>
    <message>
        <source>Search for E-mails contents will be limited due to %1 E-mails not having their contents saved locally.</source>
        <translation>Поиск по содержимому писем будет неполным: содержимое %1 писем не сохранено локально.</translation>
    </message>
</context>
<context>
    <name>HintFolderReader</name>
    <message>
        <source>Limited E-mail collection</source>
        <translation>Неполная коллекция писем</translation>
    </message>
    <message>
        <source>In order for us to get you to do things faster, we&apos;re saving basic E-mail information for most of your mail collection. However, for the E-mails received or sent during the last month we&apos;re saving their complete contents.
You can change this behaviour in the Settings.</source>
        <translation>Чтобы вы работали быстрее, для большей части писем мы сохраняем только основные сведения. Для писем, полученных или отправленных за последний месяц, сохраняется полное содержимое.
Это можно изменить в настройках.</translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation>Перейти к настройкам</translation>
    </message>
</context>
<context>
    <name>HintSettingsWidget</name>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Values of your settings by default correspond to the default values set on the server. If you wish to set your own values, please click on the Cloud icon and set a value.</source>
        <translation>По умолчанию ваши настройки совпадают со значениями, заданными на сервере. Чтобы задать своё значение, нажмите на значок облака и укажите значение.</translation>
    </message>
    <message>
        <source>This value corresponds to default server value.</source>
        <translation>Это значение совпадает со значением сервера по умолчанию.</translation>
    </message>
    <message>
        <source>You can change this value.</source>
        <translation>Это значение можно изменить.</translation>
    </message>
</context>
<context>
    <name>HintWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation>Больше не показывать</translation>
    </message>
    <message>
        <source>I understand</source>
        <translation>Понятно</translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>Failed DB operation with chat history</source>
        <translation>Ошибка операции с базой данных истории чата</translation>
    </message>
    <message>
        <source>Failed to read chat history</source>
        <translation>Не удалось прочитать историю чата</translation>
    </message>
</context>
<context>
    <name>HistoryWidget</name>
    <message>
        <source>History of calls</source>
        <translation>История звонков</translation>
    </message>
    <message>
        <source>AudioCall</source>
        <translation>Аудиозвонок</translation>
    </message>
    <message>
        <source>VideoCall</source>
        <translation>Видеозвонок</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Набрать</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>All calls</source>
        <translation>Все звонки</translation>
    </message>
    <message>
        <source>Missed calls</source>
        <translation>Пропущенные</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Исходящие</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Входящие</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>Search Call History</source>
        <translation>Поиск по истории звонков</translation>
    </message>
    <message>
        <source>Create contact</source>
        <translation>Создать контакт</translation>
    </message>
    <message>
        <source>Add contact</source>
        <translation>Добавить в контакт</translation>
    </message>
    <message>
        <source>Audio call</source>
        <translation>Аудиозвонок</translation>
    </message>
    <message>
        <source>Video call</source>
        <translation>Видеозвонок</translation>
    </message>
    <message>
        <source>Failed to preview contact</source>
        <translation>Не удалось показать контакт</translation>
    </message>
    <message>
        <source>Default contact box doesn&apos;t exist. Please, check your Contacts settings.</source>
        <translation>Адресная книга по умолчанию не существует. Проверьте настройки контактов.</translation>
    </message>
    <message>
        <source>Create new contact</source>
        <translation>Создать новый контакт</translation>
    </message>
    <message>
        <source>This user is not in your contact list. Create new contact?</source>
        <translation>Этого пользователя нет в ваших контактах. Создать новый контакт?</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>HomeSettingsTab</name>
    <message>
        <source>Use your own address instead of the server&apos;s</source>
        <translation>Использовать свой адрес вместо адреса сервера</translation>
    </message>
    <message>
        <source>Home window</source>
        <translation>Начальное окно</translation>
    </message>
    <message>
        <source>Show in home window</source>
        <translation>Показывать в начальном окне</translation>
    </message>
    <message>
        <source>Select start window image</source>
        <translation>Выберите изображение начального окна</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.jpe,*.bmp)</source>
        <translation>Изображения (*.png *.jpg *.jpeg *.jpe,*.bmp)</translation>
    </message>
</context>
<context>
    <name>HomeWidget</name>
    <message>
        <source>The start page is not available</source>
        <translation>Начальная страница недоступна</translation>
    </message>
    <message>
        <source>%1 could not be loaded. Mail and the other modules work as usual.</source>
        <translation>Не удалось загрузить %1. Почта и другие модули работают как обычно.</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>HotkeysGlobalInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>E-mail Management</source>
        <translation>Работа с почтой</translation>
    </message>
    <message>
        <source>Writing E-mail</source>
        <translation>Написание письма</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Почта</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Навигация</translation>
    </message>
    <message>
        <source>Create New Item</source>
        <translation>Создать элемент</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Сочетания клавиш</translation>
    </message>
</context>
<context>
    <name>HotkeysInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>List of available Hotkeys</source>
        <translation>Список доступных сочетаний клавиш</translation>
    </message>
</context>
<context>
    <name>HttpFileDownloader</name>
    <message>
        <source>The transfer timed out</source>
        <translation>Время передачи истекло</translation>
    </message>
    <message>
        <source>The file name is empty</source>
        <translation>Имя файла пусто</translation>
    </message>
    <message>
        <source>The folder does not exist</source>
        <translation>Папка не существует</translation>
    </message>
    <message>
        <source>The file size is not valid</source>
        <translation>Неверный размер файла</translation>
    </message>
    <message>
        <source>No space available</source>
        <translation>Недостаточно свободного места</translation>
    </message>
    <message>
        <source>Unable to save file to %1. Error text: %2.</source>
        <translation>Не удаётся сохранить файл в %1. Текст ошибки: %2.</translation>
    </message>
    <message>
        <source>Can`t open file %1 to write</source>
        <translation>Не удаётся открыть файл %1 для записи</translation>
    </message>
    <message>
        <source>The server sent a different part of the file</source>
        <translation>Сервер прислал другую часть файла</translation>
    </message>
    <message>
        <source>Write to %1 failed: %2</source>
        <translation>Ошибка записи в %1: %2</translation>
    </message>
    <message>
        <source>%1 bytes of the file did not arrive</source>
        <translation>Не получено байт файла: %1</translation>
    </message>
    <message>
        <source>Cannot replace %1</source>
        <translation>Не удаётся заменить %1</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2</source>
        <translation>Не удаётся переименовать %1 в %2</translation>
    </message>
    <message>
        <source>Error parsing the response from %1</source>
        <translation>Ошибка разбора ответа от %1</translation>
    </message>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation>Ошибка передачи %1 — ответ сервера: %2</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>Соединение закрыто</translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation>Загрузка не удалась: %1.</translation>
    </message>
</context>
<context>
    <name>HttpFileDownloaderBuffered</name>
    <message>
        <source>%1 bytes of the file did not arrive</source>
        <translation>Не получено байт файла: %1</translation>
    </message>
    <message>
        <source>Download failed: %1.</source>
        <translation>Загрузка не удалась: %1.</translation>
    </message>
</context>
<context>
    <name>IcsFileReader</name>
    <message>
        <source>The file cannot be opened: %1</source>
        <translation>Не удаётся открыть файл: %1</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB.</source>
        <translation>Файл больше %1 МБ.</translation>
    </message>
    <message>
        <source>The file holds no calendar.</source>
        <translation>В файле нет календаря.</translation>
    </message>
</context>
<context>
    <name>IdentitiesModel</name>
    <message>
        <source>Invalid identity. Try another name or email.</source>
        <translation>Неверный идентификатор. Попробуйте другое имя или адрес.</translation>
    </message>
</context>
<context>
    <name>IdentitiesWidget</name>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Identities</source>
        <translation>Идентификаторы</translation>
    </message>
</context>
<context>
    <name>ImageCropWidget</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
</context>
<context>
    <name>ImagePage</name>
    <message>
        <source>Failed to display an image</source>
        <translation>Не удалось показать изображение</translation>
    </message>
</context>
<context>
    <name>ImagePreview</name>
    <message>
        <source>Picture unavailable</source>
        <translation>Изображение недоступно</translation>
    </message>
</context>
<context>
    <name>ImageView</name>
    <message>
        <source>No Photos</source>
        <translation>Фото нет</translation>
    </message>
</context>
<context>
    <name>IncomingCallDialog</name>
    <message>
        <source>Incoming Call</source>
        <translation>Входящий вызов</translation>
    </message>
    <message>
        <source>invites to talk...</source>
        <translation>приглашает к разговору...</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>Accept with video</source>
        <translation>Принять с видео</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>invites to a video call...</source>
        <translation>приглашает к видеозвонку...</translation>
    </message>
</context>
<context>
    <name>InputWidget</name>
    <message>
        <source>Write a message...</source>
        <translation>Напишите сообщение...</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Этот компьютер</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Файловое хранилище</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Прикрепить</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>You cannot send messages</source>
        <translation>Вы не можете отправлять сообщения</translation>
    </message>
    <message>
        <source>Editing...</source>
        <translation>Редактирование...</translation>
    </message>
    <message>
        <source>It is not possible to attach file with size of 0</source>
        <translation>Нельзя прикрепить файл нулевого размера</translation>
    </message>
    <message>
        <source>The size of file can’t exceed %1</source>
        <translation>Размер файла не может превышать %1</translation>
    </message>
    <message>
        <source>Only files can be attached</source>
        <translation>Прикрепить можно только файлы</translation>
    </message>
</context>
<context>
    <name>InsertLinkWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Ссылка</translation>
    </message>
    <message>
        <source>Text to display</source>
        <translation>Отображаемый текст</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>InvitationTabWidget</name>
    <message>
        <source>%1 invites you to join %2</source>
        <translation>%1 приглашает вас в %2</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Присоединиться</translation>
    </message>
</context>
<context>
    <name>InviteLinkViewWidget</name>
    <message>
        <source>Loading invitation information...</source>
        <translation>Загрузка приглашения...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Присоединиться</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>You have been invited to a group</source>
        <translation>Вас пригласили в группу</translation>
    </message>
    <message numerus="yes">
        <source>%n member(s)</source>
        <translation>
            <numerusform>%n участник</numerusform>
            <numerusform>%n участника</numerusform>
            <numerusform>%n участников</numerusform>
        </translation>
    </message>
    <message>
        <source>You&apos;re a member of this group</source>
        <translation>Вы участник этой группы</translation>
    </message>
    <message>
        <source>Open Group</source>
        <translation>Открыть группу</translation>
    </message>
    <message>
        <source>Invitation is invalid</source>
        <translation>Приглашение недействительно</translation>
    </message>
    <message>
        <source>Invitation may be expired, deleted or you do not have permissions to use it.</source>
        <translation>Возможно, приглашение истекло или удалено, либо у вас нет прав на него.</translation>
    </message>
    <message>
        <source>Foreign domains are not supported</source>
        <translation>Другие домены не поддерживаются</translation>
    </message>
    <message>
        <source>It is not possible to join a group of another domain yet. Please contact your local administrator.</source>
        <translation>Вступить в группу другого домена пока нельзя. Обратитесь к своему администратору.</translation>
    </message>
    <message>
        <source>Unknown Error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Application failed to get group information due to unknown error</source>
        <translation>Не удалось получить сведения о группе из-за неизвестной ошибки</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>InviteLinkWidget</name>
    <message>
        <source>Invite links</source>
        <translation>Ссылки-приглашения</translation>
    </message>
    <message>
        <source>Create invitation link for this group. Then you can send it to everyone you want to invite</source>
        <translation>Создайте ссылку-приглашение в эту группу и отправьте её всем, кого хотите пригласить</translation>
    </message>
    <message>
        <source>Add Link</source>
        <translation>Добавить ссылку</translation>
    </message>
    <message>
        <source>Link Copied</source>
        <translation>Ссылка скопирована</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Переслать</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>Kestrune::Calendars::CalendarReader</name>
    <message>
        <source>Failed to load event</source>
        <translation>Не удалось загрузить событие</translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the event was removed on another device.</source>
        <translation>%1: изменение не отправлено (%2); событие удалено на другом устройстве.</translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation>%1: изменение не отправлено (%2); сохранена версия с другого устройства (%3).</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Удалено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this cancel was not carried out; the version of another device is kept (%2).</source>
        <translation>%1: отмена не выполнена; сохранена версия с другого устройства (%2).</translation>
    </message>
</context>
<context>
    <name>Kestrune::Calendars::EventCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Не удалось </translation>
    </message>
</context>
<context>
    <name>Kestrune::Environment::XIMSSAgent</name>
    <message>
        <source>Failed to change password</source>
        <translation>Не удалось сменить пароль</translation>
    </message>
    <message>
        <source>Failed to update session info</source>
        <translation>Не удалось обновить сведения о сеансе</translation>
    </message>
    <message>
        <source>Failed to get session info</source>
        <translation>Не удалось получить сведения о сеансе</translation>
    </message>
    <message>
        <source>Failed to finish session</source>
        <translation>Не удалось завершить сеанс</translation>
    </message>
</context>
<context>
    <name>Kestrune::Mail::MailSettings</name>
    <message>
        <source>Mark for removal</source>
        <translation>Помечать на удаление</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Перемещать в корзину</translation>
    </message>
    <message>
        <source>Delete completely</source>
        <translation>Удалять полностью</translation>
    </message>
</context>
<context>
    <name>LeaveConferenceWidget</name>
    <message>
        <source>Leave the conference?</source>
        <translation>Покинуть конференцию?</translation>
    </message>
    <message>
        <source>Finish the conference</source>
        <translation>Завершить конференцию</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Покинуть</translation>
    </message>
</context>
<context>
    <name>LibUi::PopupMenu</name>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Copy Link Location</source>
        <translation>Копировать адрес ссылки</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>LimitedParticipantFrame</name>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Кому:</translation>
    </message>
    <message>
        <source>CC:</source>
        <translation>Копия:</translation>
    </message>
    <message>
        <source>BCC:</source>
        <translation>Скрытая копия:</translation>
    </message>
    <message>
        <source>and %1 more...</source>
        <translation>и ещё %1...</translation>
    </message>
</context>
<context>
    <name>LinkContextMenu</name>
    <message>
        <source>Copy link</source>
        <translation>Копировать ссылку</translation>
    </message>
    <message>
        <source>Open link</source>
        <translation>Открыть ссылку</translation>
    </message>
</context>
<context>
    <name>LinkView</name>
    <message>
        <source>No Links</source>
        <translation>Ссылок нет</translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation>Перейти к сообщению</translation>
    </message>
</context>
<context>
    <name>LoadingForm</name>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
</context>
<context>
    <name>LocalAddressBook</name>
    <message>
        <source>Failed to update local address_book</source>
        <translation>Не удалось обновить локальную адресную книгу</translation>
    </message>
</context>
<context>
    <name>MailAttachSizeComboBox</name>
    <message>
        <source>No limit</source>
        <translation>Без ограничения</translation>
    </message>
</context>
<context>
    <name>MailManager</name>
    <message>
        <source>The mail store is damaged</source>
        <translation>Хранилище почты повреждено</translation>
    </message>
    <message>
        <source>It could not be replaced, so mail works without a local copy until the file %1 is removed.</source>
        <translation>Его не удалось заменить, поэтому почта работает без локальной копии, пока файл %1 не будет удалён.</translation>
    </message>
    <message numerus="yes">
        <source>%n queued change(s) were kept and will be sent.</source>
        <translation>
            <numerusform>%n отложенное изменение сохранено и будет отправлено.</numerusform>
            <numerusform>%n отложенных изменения сохранены и будут отправлены.</numerusform>
            <numerusform>%n отложенных изменений сохранены и будут отправлены.</numerusform>
        </translation>
    </message>
    <message>
        <source>No queued change could be read from it.</source>
        <translation>Из него не удалось прочитать ни одного отложенного изменения.</translation>
    </message>
    <message>
        <source>The mail store was damaged</source>
        <translation>Хранилище почты было повреждено</translation>
    </message>
    <message>
        <source>It was kept as %1 and a new one is filled from the server. %2</source>
        <translation>Оно сохранено как %1, новое заполняется с сервера. %2</translation>
    </message>
    <message>
        <source>Failed to create default mailbox</source>
        <translation>Не удалось создать папку по умолчанию</translation>
    </message>
    <message>
        <source>Failed to get mailbox storage info</source>
        <translation>Не удалось получить сведения о хранилище почтового ящика</translation>
    </message>
    <message>
        <source>Failed to clean mailbox</source>
        <translation>Не удалось очистить папку</translation>
    </message>
</context>
<context>
    <name>MailPrinterDialog</name>
    <message>
        <source>Subject</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>From</source>
        <translation>С</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Кому</translation>
    </message>
    <message>
        <source>CC</source>
        <translation>Копия</translation>
    </message>
    <message>
        <source>BCC</source>
        <translation>Скрытая копия</translation>
    </message>
</context>
<context>
    <name>MailRedirectSelectorDialog</name>
    <message>
        <source>Redirect Email</source>
        <translation>Перенаправить письмо</translation>
    </message>
    <message>
        <source>Select contacts</source>
        <translation>Выберите контакты</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>MailRowParts</name>
    <message>
        <source>No Sender specified</source>
        <translation>Отправитель не указан</translation>
    </message>
    <message>
        <source>No Recipient specified</source>
        <translation>Получатель не указан</translation>
    </message>
    <message>
        <source>No Subject specified</source>
        <translation>Тема не указана</translation>
    </message>
</context>
<context>
    <name>MailRuleActionForm</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>MailRuleCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Не удалось </translation>
    </message>
</context>
<context>
    <name>MailRuleConditionForm</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>MailRuleEditorDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Условие</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Mail Rule</source>
        <translation>Правило почты</translation>
    </message>
    <message>
        <source>Please enter the name of the mail rule</source>
        <translation>Введите имя правила почты</translation>
    </message>
</context>
<context>
    <name>MailRuleManager</name>
    <message>
        <source>Failed to get mail rules</source>
        <translation>Не удалось получить правила почты</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this change was not sent; the rule was changed on another device and its version is kept.</source>
        <translation>%1: изменение не отправлено; правило изменено на другом устройстве, сохранена его версия.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the rule was renamed to %2 on another device and is kept.</source>
        <translation>%1: удаление не выполнено; правило переименовано в %2 на другом устройстве и сохранено.</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Удалено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this change was not sent; the rule was removed on another device.</source>
        <translation>%1: это изменение не отправлено; правило удалено на другом устройстве.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the rule was changed on another device and its version is kept.</source>
        <translation>%1: удаление не выполнено; правило изменено на другом устройстве, сохранена его версия.</translation>
    </message>
</context>
<context>
    <name>MailRuleShort</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Неактивно</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Наивысший</translation>
    </message>
</context>
<context>
    <name>MailRulesTab</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>This account has no Mail Rules set</source>
        <translation>Для этой учётной записи не задано правил почты</translation>
    </message>
    <message>
        <source>Mail Rules help get rid of unwanted messages, notice important ones and separate them in different Mailboxes.</source>
        <translation>Правила почты помогают избавляться от нежелательных писем, замечать важные и раскладывать их по разным папкам.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Правила</translation>
    </message>
    <message>
        <source>Mail Rule</source>
        <translation>Правило почты</translation>
    </message>
    <message>
        <source>Mail rule with the name &quot;%1&quot; already exists. Please try another name</source>
        <translation>Правило почты с именем «%1» уже существует. Выберите другое имя</translation>
    </message>
    <message>
        <source>Mail Rules</source>
        <translation>Правила почты</translation>
    </message>
</context>
<context>
    <name>MailSearchWidget</name>
    <message>
        <source>Search Mails</source>
        <translation>Поиск писем</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>Везде</translation>
    </message>
    <message>
        <source>From</source>
        <translation>С</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Кому</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Вложения</translation>
    </message>
</context>
<context>
    <name>MailSettingsTab</name>
    <message>
        <source>Default mailboxes</source>
        <translation>Папки по умолчанию</translation>
    </message>
    <message>
        <source>Automatic Actions</source>
        <translation>Автоматические действия</translation>
    </message>
    <message>
        <source>Removing mails</source>
        <translation>Удаление писем</translation>
    </message>
    <message>
        <source>Attachment settings</source>
        <translation>Настройки вложений</translation>
    </message>
    <message>
        <source>Configure data loading</source>
        <translation>Загрузка данных</translation>
    </message>
    <message>
        <source>Sent mails</source>
        <translation>Отправленные</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>Черновики</translation>
    </message>
    <message>
        <source>Spam</source>
        <translation>Спам</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Корзина</translation>
    </message>
    <message>
        <source>Mark E-mails as read</source>
        <translation>Отмечать письма как прочитанные</translation>
    </message>
    <message>
        <source>Forward messages inline</source>
        <translation>Пересылать письма в тексте</translation>
    </message>
    <message>
        <source>Automatically notify when read</source>
        <translation>Автоматически уведомлять о прочтении</translation>
    </message>
    <message>
        <source>Automatically notify when delivered</source>
        <translation>Автоматически уведомлять о доставке</translation>
    </message>
    <message>
        <source>Sign all E-mails</source>
        <translation>Подписывать все письма</translation>
    </message>
    <message>
        <source>Save every</source>
        <translation>Сохранять каждые</translation>
    </message>
    <message>
        <source>Removal method</source>
        <translation>Способ удаления</translation>
    </message>
    <message>
        <source>Limit size</source>
        <translation>Ограничить размер</translation>
    </message>
    <message>
        <source>Show attached images</source>
        <translation>Показывать вложенные изображения</translation>
    </message>
    <message>
        <source>Download mail from server</source>
        <translation>Загружать почту с сервера</translation>
    </message>
    <message>
        <source>Mark as read when replying or forwarding</source>
        <translation>Отмечать прочитанным при ответе или пересылке</translation>
    </message>
    <message>
        <source>This type of deleting doesn’t influence on local mails. Local mails will be deleted permanently.</source>
        <translation>Этот способ удаления не влияет на локальные письма. Локальные письма удаляются безвозвратно.</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Выключено</translation>
    </message>
    <message numerus="yes">
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n секунда</numerusform>
            <numerusform>%n секунды</numerusform>
            <numerusform>%n секунд</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n минута</numerusform>
            <numerusform>%n минуты</numerusform>
            <numerusform>%n минут</numerusform>
        </translation>
    </message>
    <message>
        <source>for the last month</source>
        <translation>за последний месяц</translation>
    </message>
    <message>
        <source>for the last 3 months</source>
        <translation>за последние 3 месяца</translation>
    </message>
    <message>
        <source>for the last 6 months</source>
        <translation>за последние 6 месяцев</translation>
    </message>
    <message>
        <source>for the last year</source>
        <translation>за последний год</translation>
    </message>
    <message>
        <source>all emails</source>
        <translation>все письма</translation>
    </message>
    <message>
        <source>nothing will be downloaded</source>
        <translation>ничего не будет загружено</translation>
    </message>
    <message>
        <source>%1 emails details will be downloaded</source>
        <translation>будут загружены сведения о письмах: %1</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Почта</translation>
    </message>
</context>
<context>
    <name>MailTableModel</name>
    <message>
        <source>Unread</source>
        <translation>Непрочитанные</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>From</source>
        <translation>С</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Кому</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Вложения</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>загрузка...</translation>
    </message>
    <message>
        <source>No Sender specified</source>
        <translation>Отправитель не указан</translation>
    </message>
    <message>
        <source>No Recipient specified</source>
        <translation>Получатель не указан</translation>
    </message>
    <message>
        <source>No Subject specified</source>
        <translation>Тема не указана</translation>
    </message>
</context>
<context>
    <name>MailViewForm</name>
    <message>
        <source>&lt;span style=&quot;font-weight: 700&quot;&gt;Attention.&lt;/span&gt; This E-mail involves addresses outside your domain. Be careful with its links and attachments.</source>
        <translation>&lt;span style=&quot;font-weight: 700&quot;&gt;Внимание.&lt;/span&gt; В этом письме участвуют адреса вне вашего домена. Будьте осторожны с его ссылками и вложениями.</translation>
    </message>
    <message numerus="yes">
        <source>%n more part(s) of this message are not shown.</source>
        <translation>
            <numerusform>Ещё %n часть письма не показана.</numerusform>
            <numerusform>Ещё %n части письма не показаны.</numerusform>
            <numerusform>Ещё %n частей письма не показаны.</numerusform>
        </translation>
    </message>
    <message>
        <source>Signed</source>
        <translation>Подписано</translation>
    </message>
    <message>
        <source>Signed by %1</source>
        <translation>Подписано: %1</translation>
    </message>
    <message>
        <source>Signature not valid</source>
        <translation>Подпись недействительна</translation>
    </message>
    <message>
        <source>Encrypted</source>
        <translation>Зашифровано</translation>
    </message>
    <message>
        <source>E-mail is being downloaded...</source>
        <translation>Письмо загружается...</translation>
    </message>
    <message>
        <source>The server returned it still encrypted: no private key on the server opens it.</source>
        <translation>Сервер вернул его зашифрованным: ни один закрытый ключ на сервере его не открывает.</translation>
    </message>
    <message>
        <source>This message could not be decrypted. %1</source>
        <translation>Не удалось расшифровать это письмо. %1</translation>
    </message>
    <message>
        <source>This message is encrypted and could not be decrypted.</source>
        <translation>Это письмо зашифровано, и его не удалось расшифровать.</translation>
    </message>
</context>
<context>
    <name>MailWidget</name>
    <message>
        <source>No E-mail selected</source>
        <translation>Письмо не выбрано</translation>
    </message>
    <message>
        <source>E-mail Management</source>
        <translation>Работа с письмами</translation>
    </message>
    <message>
        <source>Writing E-mail</source>
        <translation>Написание письма</translation>
    </message>
    <message>
        <source>Open Email...</source>
        <translation>Открыть письмо...</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Компактно</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Таблица</translation>
    </message>
    <message>
        <source>Calculating available storage space...</source>
        <translation>Подсчёт свободного места...</translation>
    </message>
    <message>
        <source>Save as Draft</source>
        <translation>Сохранить черновик</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Attach File</source>
        <translation>Прикрепить файл</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Selecting data...</source>
        <translation>Выборка данных...</translation>
    </message>
    <message numerus="yes">
        <source>Downloaded %1 out of %n E-mail(s)</source>
        <translation>
            <numerusform>Загружено %1 из %n письма</numerusform>
            <numerusform>Загружено %1 из %n писем</numerusform>
            <numerusform>Загружено %1 из %n писем</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Displaying %1 of %n E-mails</source>
        <translation>
            <numerusform>Показано %1 из %n письма</numerusform>
            <numerusform>Показано %1 из %n писем</numerusform>
            <numerusform>Показано %1 из %n писем</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Filtered %1 out of %n E-mails</source>
        <translation>
            <numerusform>Отобрано %1 из %n письма</numerusform>
            <numerusform>Отобрано %1 из %n писем</numerusform>
            <numerusform>Отобрано %1 из %n писем</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %1 out of %n E-mails</source>
        <translation>
            <numerusform>Найдено %1 из %n письма</numerusform>
            <numerusform>Найдено %1 из %n писем</numerusform>
            <numerusform>Найдено %1 из %n писем</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Displaying %n E-mails</source>
        <translation>
            <numerusform>Показано %n письмо</numerusform>
            <numerusform>Показано %n письма</numerusform>
            <numerusform>Показано %n писем</numerusform>
        </translation>
    </message>
    <message>
        <source>Open email</source>
        <translation>Открыть письмо</translation>
    </message>
    <message>
        <source>Email files (*.eml)</source>
        <translation>Файлы писем (*.eml)</translation>
    </message>
    <message>
        <source>The link asks to attach these files from this computer to the new message:

%1

Attach them?</source>
        <translation>Ссылка просит прикрепить к новому письму эти файлы с компьютера:

%1

Прикрепить их?</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Прикрепить файлы</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Почта</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Ответить</translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation>Ответить всем</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Переслать</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Метки</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Контекст</translation>
    </message>
    <message>
        <source>Extra menu</source>
        <translation>Дополнительное меню</translation>
    </message>
    <message>
        <source>Filter by attachment</source>
        <translation>Фильтр по вложениям</translation>
    </message>
    <message>
        <source>Filter by unseen</source>
        <translation>Фильтр по непрочитанным</translation>
    </message>
    <message>
        <source>Filter by favorite</source>
        <translation>Фильтр по избранному</translation>
    </message>
    <message>
        <source>Filter by priority</source>
        <translation>Фильтр по приоритету</translation>
    </message>
    <message>
        <source>Filter by calendar invitations</source>
        <translation>Фильтр по приглашениям</translation>
    </message>
    <message>
        <source>Search Mails</source>
        <translation>Поиск писем</translation>
    </message>
</context>
<context>
    <name>MailWriterWidget</name>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Вложения</translation>
    </message>
    <message>
        <source>Include Attachments</source>
        <translation>Включить вложения</translation>
    </message>
    <message>
        <source>Secure</source>
        <translation>Защита</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Уведомление</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Save draft</source>
        <translation>Сохранить черновик</translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation>Прикрепить файлы</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Важное</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Отправка…</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>От:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Кому:</translation>
    </message>
    <message>
        <source>Cc/Bcc</source>
        <translation>Копия/скрытая</translation>
    </message>
    <message>
        <source>Add carbon copy to email</source>
        <translation>Добавить копию</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Копия:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Скрытая копия:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Тема:</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Maerlune</source>
        <translation>Maerlune</translation>
    </message>
    <message>
        <source>This option is disabled because no certificates are installed.</source>
        <translation>Параметр недоступен: сертификаты не установлены.</translation>
    </message>
    <message>
        <source>Choose from contacts</source>
        <translation>Выбрать из контактов</translation>
    </message>
    <message>
        <source>Encrypt the email</source>
        <translation>Зашифровать письмо</translation>
    </message>
    <message>
        <source>Sign the email</source>
        <translation>Подписать письмо</translation>
    </message>
    <message>
        <source>Delivery Notification</source>
        <translation>Уведомление о доставке</translation>
    </message>
    <message>
        <source>Read Notification</source>
        <translation>Уведомление о прочтении</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Этот компьютер</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Файловое хранилище</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Контакт</translation>
    </message>
    <message>
        <source>Attachment errors</source>
        <translation>Ошибки вложений</translation>
    </message>
    <message>
        <source>Some attachments were attached with an error. Remove it?</source>
        <translation>Некоторые вложения прикреплены с ошибкой. Удалить их?</translation>
    </message>
    <message>
        <source>Ongoing file upload</source>
        <translation>Идёт выгрузка файлов</translation>
    </message>
    <message>
        <source>Some files are yet to upload. Please wait until they&apos;re finished uploading and try again.</source>
        <translation>Некоторые файлы ещё выгружаются. Дождитесь окончания и повторите попытку.</translation>
    </message>
    <message>
        <source>No recipient specified</source>
        <translation>Получатель не указан</translation>
    </message>
    <message>
        <source>You need to specify recipient before sending Email.</source>
        <translation>Перед отправкой укажите получателя.</translation>
    </message>
    <message>
        <source>Empty Email subject</source>
        <translation>Пустая тема</translation>
    </message>
    <message>
        <source>Do you really want to send this Email without a subject?</source>
        <translation>Отправить письмо без темы?</translation>
    </message>
    <message>
        <source>Send As Is</source>
        <translation>Отправить как есть</translation>
    </message>
    <message>
        <source>Don&apos;t Send</source>
        <translation>Не отправлять</translation>
    </message>
    <message>
        <source>Certificate is missing</source>
        <translation>Нет сертификата</translation>
    </message>
    <message>
        <source>Private Certificate required to sign E-mails is missing. Did you forget to download it?</source>
        <translation>Нет личного сертификата для подписи писем. Возможно, вы забыли его загрузить?</translation>
    </message>
    <message>
        <source>Removing draft</source>
        <translation>Удаление черновика</translation>
    </message>
    <message>
        <source>Do you want to delete the draft after submitting?</source>
        <translation>Удалить черновик после отправки?</translation>
    </message>
    <message>
        <source>Keep draft</source>
        <translation>Оставить черновик</translation>
    </message>
    <message>
        <source>Delete draft</source>
        <translation>Удалить черновик</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Invalid recipient</source>
        <translation>Неверный получатель</translation>
    </message>
    <message>
        <source>These recipients are not valid E-mail addresses:
%1

Correct or remove them before sending.</source>
        <translation>Эти получатели — не действительные адреса почты:
%1

Исправьте или удалите их перед отправкой.</translation>
    </message>
    <message>
        <source>Scheduled delivery</source>
        <translation>Отложенная отправка</translation>
    </message>
    <message>
        <source>The scheduled delivery time %1 has already passed. Choose a later time or switch scheduling off.</source>
        <translation>Запланированное время отправки %1 уже прошло. Выберите более позднее время или отключите отложенную отправку.</translation>
    </message>
    <message>
        <source>Attachment size limit</source>
        <translation>Ограничение размера вложений</translation>
    </message>
    <message>
        <source>Exceeded attachment size limit (%1Мб), files will be sent as links.</source>
        <translation>Превышен лимит размера вложений (%1 Мб), файлы будут отправлены ссылками.</translation>
    </message>
    <message>
        <source>The E-mail was not sent: the account&apos;s mail service is not available.</source>
        <translation>Письмо не отправлено: почтовая служба учётной записи недоступна.</translation>
    </message>
    <message>
        <source>The E-mail was not sent: it could not be stored in the folder &quot;%1&quot;. It stays here until it is sent or saved.</source>
        <translation>Письмо не отправлено: его не удалось сохранить в папке «%1». Оно останется здесь, пока его не отправят или не сохранят.</translation>
    </message>
    <message>
        <source>The draft was not saved: the account&apos;s mail service is not available.</source>
        <translation>Черновик не сохранён: почтовая служба учётной записи недоступна.</translation>
    </message>
    <message>
        <source>The draft was not saved: it could not be stored in the folder &quot;%1&quot;.</source>
        <translation>Черновик не сохранён: его не удалось сохранить в папке «%1».</translation>
    </message>
    <message>
        <source>The draft was not saved: the local mail store refused it (%1).</source>
        <translation>Черновик не сохранён: локальное хранилище почты его отклонило (%1).</translation>
    </message>
    <message>
        <source>Some files are yet to upload. Abort the process?</source>
        <translation>Некоторые файлы ещё выгружаются. Прервать?</translation>
    </message>
    <message>
        <source>Saving changes</source>
        <translation>Сохранение изменений</translation>
    </message>
    <message>
        <source>Save email changes and exit?</source>
        <translation>Сохранить изменения письма и выйти?</translation>
    </message>
</context>
<context>
    <name>MailWriterWidgetController</name>
    <message>
        <source>Saving changes</source>
        <translation>Сохранение изменений</translation>
    </message>
    <message numerus="yes">
        <source>Save all %n email(s) changes and exit?</source>
        <translation>
            <numerusform>Сохранить изменения %n письма и выйти?</numerusform>
            <numerusform>Сохранить изменения всех %n писем и выйти?</numerusform>
            <numerusform>Сохранить изменения всех %n писем и выйти?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MailboxCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Не удалось </translation>
    </message>
</context>
<context>
    <name>MailboxCreateRenameDialog</name>
    <message>
        <source>Creating new Mailbox</source>
        <translation>Создание папки</translation>
    </message>
    <message>
        <source>Renaming %1 mailbox</source>
        <translation>Переименование папки %1</translation>
    </message>
    <message>
        <source>Renaming Mailbox</source>
        <translation>Переименование папки</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Parent Mailbox</source>
        <translation>Родительская папка</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>MailboxItemModel</name>
    <message>
        <source>Server Mailboxes</source>
        <translation>Папки на сервере</translation>
    </message>
</context>
<context>
    <name>MailboxOperations</name>
    <message>
        <source>New Mailbox...</source>
        <translation>Новая папка...</translation>
    </message>
    <message>
        <source>Rename Mailbox...</source>
        <translation>Переименовать папку...</translation>
    </message>
    <message>
        <source>Share Mailbox...</source>
        <translation>Поделиться папкой...</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Отписаться</translation>
    </message>
    <message>
        <source>Move folder</source>
        <translation>Переместить папку</translation>
    </message>
    <message>
        <source>Move inside server...</source>
        <translation>Переместить на сервере...</translation>
    </message>
    <message>
        <source>Archive to local...</source>
        <translation>Архивировать локально...</translation>
    </message>
    <message>
        <source>Read all mails...</source>
        <translation>Прочитать все письма...</translation>
    </message>
    <message>
        <source>Purge deleted E-mails...</source>
        <translation>Стереть удалённые письма...</translation>
    </message>
    <message>
        <source>Empty Mailbox...</source>
        <translation>Очистить папку...</translation>
    </message>
    <message>
        <source>Delete Mailbox...</source>
        <translation>Удалить папку...</translation>
    </message>
    <message>
        <source>It is not possible to rename Mailbox while offline.</source>
        <translation>Без подключения переименовать папку нельзя.</translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation>Изменить подписку...</translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation>Отписаться от пользователя</translation>
    </message>
    <message>
        <source>Remove Mailbox</source>
        <translation>Удалить папку</translation>
    </message>
    <message>
        <source>Move to server...</source>
        <translation>Переместить на сервер...</translation>
    </message>
    <message>
        <source>Move inside local...</source>
        <translation>Переместить в локальных...</translation>
    </message>
    <message>
        <source>Copy to server</source>
        <translation>Копировать на сервер</translation>
    </message>
    <message>
        <source>Subscribe to Mailbox...</source>
        <translation>Подписаться на папку...</translation>
    </message>
    <message>
        <source>Import PST archive...</source>
        <translation>Импортировать архив PST...</translation>
    </message>
    <message>
        <source>Please select Mailbox.</source>
        <translation>Выберите папку.</translation>
    </message>
    <message>
        <source>Removing mailbox</source>
        <translation>Удаление папки</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 Mailbox? It will also delete all nested Mailboxes and all Emails in them. This action is permanent!</source>
        <translation>Удалить папку %1? Будут удалены и все вложенные папки со всеми письмами. Это действие необратимо!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Removing Mailbox from Local Mail Storage</source>
        <translation>Удаление папки из локального хранилища почты</translation>
    </message>
    <message>
        <source>This Mailbox and its children are part of Local Mail Storage. Removing this Mailbox will permanently delete all its contents. This action is irreversible. Are you sure you want to continue?</source>
        <translation>Эта папка и вложенные в неё входят в локальное хранилище почты. При удалении всё содержимое будет удалено безвозвратно. Продолжить?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Read all mails?</source>
        <translation>Отметить все письма прочитанными?</translation>
    </message>
    <message>
        <source>Are you sure you want to mark all E-mails in %1 as read?</source>
        <translation>Отметить все письма в %1 как прочитанные?</translation>
    </message>
    <message>
        <source>Mark as read</source>
        <translation>Отметить прочитанными</translation>
    </message>
    <message>
        <source>Remove Marked?</source>
        <translation>Удалить помеченные?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all marked E-mails in this Mailbox? This action is permanent!</source>
        <translation>Удалить все помеченные письма в этой папке? Это действие необратимо!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Empty Mailbox?</source>
        <translation>Очистить папку?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all E-mails in this Mailbox? This action is permanent!</source>
        <translation>Удалить все письма в этой папке? Это действие необратимо!</translation>
    </message>
    <message>
        <source>No storage limit data</source>
        <translation>Нет данных об ограничении хранилища</translation>
    </message>
    <message>
        <source>Limit is exceeded: %1 of %2</source>
        <translation>Лимит превышен: %1 из %2</translation>
    </message>
    <message>
        <source>Out of space: 0 %1 of %2</source>
        <translation>Нет места: 0 %1 из %2</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>Available &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; of %3</source>
        <translation>Доступно &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; из %3</translation>
    </message>
    <message>
        <source>Available %1 of %2</source>
        <translation>Доступно %1 из %2</translation>
    </message>
    <message>
        <source>Archive to local</source>
        <translation>Архивировать локально</translation>
    </message>
    <message>
        <source>The Mailbox %1 and the Mailboxes inside it will be copied to Local Mail Storage. They are removed from the server only after every E-mail has been stored locally. Continue?</source>
        <translation>Папка %1 и вложенные в неё будут скопированы в локальное хранилище почты. С сервера они удаляются только после того, как все письма сохранены локально. Продолжить?</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Архив</translation>
    </message>
</context>
<context>
    <name>MailboxReader</name>
    <message>
        <source>Failed to load email</source>
        <translation>Не удалось загрузить письмо</translation>
    </message>
</context>
<context>
    <name>MailsTableItemSubjectDelegateForm</name>
    <message>
        <source>Subject not specified</source>
        <translation>Тема не указана</translation>
    </message>
</context>
<context>
    <name>MainSidebar</name>
    <message>
        <source>Home</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>Mails</source>
        <translation>Почта</translation>
    </message>
    <message>
        <source>Talks</source>
        <translation>Беседы</translation>
    </message>
    <message>
        <source>Chats 2.0 Beta</source>
        <translation>Чаты 2.0 Бета</translation>
    </message>
    <message>
        <source>Calls</source>
        <translation>Звонки</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Контакты</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Календарь</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Задачи</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>File History</source>
        <translation>Загрузки</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>No Connection to the server</source>
        <translation>Нет соединения с сервером</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Сочетания клавиш</translation>
    </message>
</context>
<context>
    <name>MediaDeviceSelector</name>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Join the conference</source>
        <translation>Присоединиться к конференции</translation>
    </message>
    <message>
        <source>Participants: %1</source>
        <translation>Участники: %1</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Devices loading ...</source>
        <translation>Загрузка устройств...</translation>
    </message>
    <message>
        <source>The conference is over</source>
        <translation>Конференция завершена</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>MediaViewerWidget</name>
    <message>
        <source>This Image</source>
        <translation>Это изображение</translation>
    </message>
    <message numerus="yes">
        <source>All %n Images</source>
        <translation>
            <numerusform>%n изображение</numerusform>
            <numerusform>Все %n изображения</numerusform>
            <numerusform>Все %n изображений</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MediaViewerWindowBase</name>
    <message>
        <source>Media Viewer</source>
        <translation>Просмотр медиа</translation>
    </message>
</context>
<context>
    <name>MediaViewerWindowChatV2</name>
    <message>
        <source>Save image</source>
        <translation>Сохранить изображение</translation>
    </message>
    <message>
        <source>Image saved</source>
        <translation>Изображение сохранено</translation>
    </message>
    <message>
        <source>Images saved</source>
        <translation>Изображения сохранены</translation>
    </message>
</context>
<context>
    <name>MemberView</name>
    <message>
        <source>There are no results for your search</source>
        <translation>По вашему запросу ничего не найдено</translation>
    </message>
    <message>
        <source>Show More</source>
        <translation>Показать ещё</translation>
    </message>
    <message>
        <source>Member list is not available</source>
        <translation>Список участников недоступен</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>MessageActionsWidget</name>
    <message numerus="yes">
        <source>%n message(s) selected</source>
        <translation>
            <numerusform>Выбрано %n сообщение</numerusform>
            <numerusform>Выбрано %n сообщения</numerusform>
            <numerusform>Выбрано %n сообщений</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Ответить</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Переслать</translation>
    </message>
</context>
<context>
    <name>MessageBelow</name>
    <message>
        <source>No Error</source>
        <translation>Нет ошибки</translation>
    </message>
    <message>
        <source>Message cannot be sent because some files are missing</source>
        <translation>Сообщение нельзя отправить: некоторые файлы отсутствуют</translation>
    </message>
    <message>
        <source>Message cannot be sent because some files have errors</source>
        <translation>Сообщение нельзя отправить: в некоторых файлах ошибки</translation>
    </message>
    <message>
        <source>Message is too long</source>
        <translation>Сообщение слишком длинное</translation>
    </message>
    <message>
        <source>Failed to send. Try again</source>
        <translation>Не удалось отправить. Повторите попытку</translation>
    </message>
    <message>
        <source>This action is not allowed</source>
        <translation>Это действие запрещено</translation>
    </message>
    <message>
        <source>An error has occured, try again later</source>
        <translation>Произошла ошибка, повторите попытку позже</translation>
    </message>
</context>
<context>
    <name>MessageContent</name>
    <message>
        <source>(edited)</source>
        <translation>(изменено)</translation>
    </message>
</context>
<context>
    <name>MessageDelegate</name>
    <message>
        <source>Show more</source>
        <translation>Показать полностью</translation>
    </message>
</context>
<context>
    <name>MessageDeleteConfirmationWidget</name>
    <message>
        <source>Delete selected messages?</source>
        <translation>Удалить выбранные сообщения?</translation>
    </message>
    <message>
        <source>remove for everyone</source>
        <translation>удалить для всех</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>MessageDescription</name>
    <message numerus="yes">
        <source>%n Link(s)</source>
        <translation>
            <numerusform>%n ссылка</numerusform>
            <numerusform>%n ссылки</numerusform>
            <numerusform>%n ссылок</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n File(s)</source>
        <translation>
            <numerusform>%n файл</numerusform>
            <numerusform>%n файла</numerusform>
            <numerusform>%n файлов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n файл</numerusform>
            <numerusform>%n файла</numerusform>
            <numerusform>%n файлов</numerusform>
        </translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Voice Message</source>
        <translation>Голосовое сообщение</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
</context>
<context>
    <name>MessageInfoItem</name>
    <message>
        <source>Delivered</source>
        <translation>Доставлено</translation>
    </message>
</context>
<context>
    <name>MessageInfoWidget</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Прочитано</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Доставлено</translation>
    </message>
    <message>
        <source>No one has read your message yet</source>
        <translation>Ваше сообщение ещё никто не прочитал</translation>
    </message>
    <message>
        <source>No one has received your message yet</source>
        <translation>Ваше сообщение ещё никто не получил</translation>
    </message>
</context>
<context>
    <name>MessageItemHelper</name>
    <message>
        <source>Show more</source>
        <translation>Показать полностью</translation>
    </message>
</context>
<context>
    <name>MessagePreviewGenerator</name>
    <message>
        <source>(Message is empty)</source>
        <translation>(Пустое сообщение)</translation>
    </message>
</context>
<context>
    <name>MessageTag</name>
    <message>
        <source>Important</source>
        <translation>Важное</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Работа</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>Личное</translation>
    </message>
    <message>
        <source>To Do</source>
        <translation>Сделать</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
</context>
<context>
    <name>MessageTagLine</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select tag color</source>
        <translation>Выберите цвет метки</translation>
    </message>
</context>
<context>
    <name>MessageTagsFilterWidget</name>
    <message>
        <source>Tags</source>
        <translation>Метки</translation>
    </message>
</context>
<context>
    <name>MessageTagsTab</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Append</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Message Tags</source>
        <translation>Метки сообщений</translation>
    </message>
</context>
<context>
    <name>MessageTextWindow</name>
    <message>
        <source>Previous part</source>
        <translation>Предыдущая часть</translation>
    </message>
    <message>
        <source>Next part</source>
        <translation>Следующая часть</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Копировать всё</translation>
    </message>
    <message>
        <source>Part %1 of %2</source>
        <translation>Часть %1 из %2</translation>
    </message>
</context>
<context>
    <name>MessageWidget</name>
    <message numerus="yes">
        <source>%n message(s)</source>
        <translation>
            <numerusform>%n сообщение</numerusform>
            <numerusform>%n сообщения</numerusform>
            <numerusform>%n сообщений</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Message</source>
        <translation>Изменить сообщение</translation>
    </message>
    <message>
        <source>(Message is empty)</source>
        <translation>(Пустое сообщение)</translation>
    </message>
</context>
<context>
    <name>ModulesHandler</name>
    <message>
        <source>Failed to get modules</source>
        <translation>Не удалось получить модули</translation>
    </message>
</context>
<context>
    <name>ModulesTab</name>
    <message>
        <source>Modules</source>
        <translation>Модули</translation>
    </message>
    <message>
        <source>After enabling or disabling module restart is required</source>
        <translation>После включения или отключения модуля требуется перезапуск</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>Домашняя страница</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Чаты</translation>
    </message>
    <message>
        <source>Please note: Chats 2.0 are not compatible with traditional Maerlune Chats. You will need to recreate your old chats and groups.</source>
        <translation>Обратите внимание: Чаты 2.0 несовместимы с прежними чатами Maerlune. Старые чаты и группы придётся создать заново.</translation>
    </message>
    <message>
        <source>Chats (Old)</source>
        <translation>Чаты (старые)</translation>
    </message>
    <message>
        <source>Calls</source>
        <translation>Звонки</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Почта</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Календари</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Контакты</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>This module is not available in your server configution. Please contact your local administrator.</source>
        <translation>Этот модуль недоступен в конфигурации вашего сервера. Обратитесь к администратору.</translation>
    </message>
</context>
<context>
    <name>MonthView</name>
    <message>
        <source>+%1 more</source>
        <translation>ещё +%1</translation>
    </message>
</context>
<context>
    <name>MultichatItemModel</name>
    <message>
        <source>undefined multichat server</source>
        <translation>неизвестный сервер групповых чатов</translation>
    </message>
</context>
<context>
    <name>MultichatServerListForm</name>
    <message>
        <source>User display name</source>
        <translation>Отображаемое имя</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Присоединиться</translation>
    </message>
    <message>
        <source>Server name</source>
        <translation>Имя сервера</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Server &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt; already exists.</source>
        <translation>Сервер &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt; уже есть.</translation>
    </message>
    <message>
        <source>Connection Error</source>
        <translation>Ошибка подключения</translation>
    </message>
    <message>
        <source>Failed to connect to the server &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt;.</source>
        <translation>Не удалось подключиться к серверу &lt;span style=&quot;font-family: monospace&quot;&gt;%1&lt;/span&gt;.</translation>
    </message>
</context>
<context>
    <name>MultichatsManager</name>
    <message>
        <source>update chat status</source>
        <translation>обновить статус чата</translation>
    </message>
    <message>
        <source>leave chat group</source>
        <translation>покинуть группу чата</translation>
    </message>
    <message>
        <source>invite to chat</source>
        <translation>пригласить в чат</translation>
    </message>
    <message>
        <source>set chat subject</source>
        <translation>задать тему чата</translation>
    </message>
    <message>
        <source>multichat operation</source>
        <translation>выполнить операцию группового чата</translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation>Не удалось %1</translation>
    </message>
    <message>
        <source>Can`t connect to %1</source>
        <translation>Не удалось подключиться к %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Ошибка: %1</translation>
    </message>
</context>
<context>
    <name>MultimediaSettingsTab</name>
    <message>
        <source>No device available</source>
        <translation>Нет доступных устройств</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Микрофон</translation>
    </message>
    <message>
        <source>Speakers</source>
        <translation>Динамики</translation>
    </message>
    <message>
        <source>Audio quality</source>
        <translation>Качество звука</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Video mode</source>
        <translation>Режим видео</translation>
    </message>
    <message>
        <source>Start camera test</source>
        <translation>Начать проверку камеры</translation>
    </message>
    <message>
        <source>Stop camera test</source>
        <translation>Остановить проверку камеры</translation>
    </message>
    <message>
        <source>Audio and Video</source>
        <translation>Аудио и видео</translation>
    </message>
</context>
<context>
    <name>NavigationHeader</name>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
</context>
<context>
    <name>NotificationBase</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>NotificationChatMessageWidget</name>
    <message>
        <source>You have new chat message!</source>
        <translation>У вас новое сообщение в чате!</translation>
    </message>
    <message>
        <source>%1 new messages</source>
        <translation>Новых сообщений: %1</translation>
    </message>
</context>
<context>
    <name>NotificationEntryLinkCopyWidget</name>
    <message>
        <source>Public link has been copied to the clipboard.</source>
        <translation>Публичная ссылка скопирована в буфер обмена.</translation>
    </message>
</context>
<context>
    <name>NotificationFriendshipOfferWidget</name>
    <message>
        <source>Wants to be your friend</source>
        <translation>Хочет добавить вас в друзья</translation>
    </message>
</context>
<context>
    <name>NotificationGroupChatInvitationWidget</name>
    <message>
        <source>%1 has invited you to join their chatroom.</source>
        <translation>%1 приглашает вас в чат-комнату.</translation>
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
        <translation>Произошла ошибка!</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Оповещение</translation>
    </message>
    <message>
        <source>The event is already started 
%1, at %2</source>
        <translation>Событие уже началось 
%1, в %2</translation>
    </message>
    <message>
        <source>Starts in %1
%2, at %3</source>
        <translation>Начнётся через %1
%2, в %3</translation>
    </message>
</context>
<context>
    <name>NotificationRevokeLinkWidget</name>
    <message>
        <source>Public link has been revoked.</source>
        <translation>Публичная ссылка отозвана.</translation>
    </message>
</context>
<context>
    <name>NotificationSharedEntryLinkWidget</name>
    <message>
        <source>Public link has been generated and copied to the clipboard.</source>
        <translation>Публичная ссылка создана и скопирована в буфер обмена.</translation>
    </message>
</context>
<context>
    <name>NotificationTab</name>
    <message>
        <source>Notifications</source>
        <translation>Уведомления</translation>
    </message>
</context>
<context>
    <name>NotificationUnreadEmailWidget</name>
    <message>
        <source>%1 unread E-mails</source>
        <translation>Непрочитанных писем: %1</translation>
    </message>
    <message>
        <source>You have %1 unread E-mails</source>
        <translation>У вас непрочитанных писем: %1</translation>
    </message>
</context>
<context>
    <name>OtherDevicesControlWidget</name>
    <message>
        <source>Other Devices</source>
        <translation>Другие устройства</translation>
    </message>
    <message>
        <source>Log out from all other devices</source>
        <translation>Выйти на всех других устройствах</translation>
    </message>
    <message>
        <source>No Internet connection. You can log out from other devices only in online mode.</source>
        <translation>Нет подключения к интернету. Выйти на других устройствах можно только в сети.</translation>
    </message>
</context>
<context>
    <name>P2PChatInfoWidget</name>
    <message>
        <source>Chat</source>
        <translation>Чат</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Позвонить</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Фото</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Voice Message</source>
        <translation>Голосовое сообщение</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Ссылки</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
</context>
<context>
    <name>ParticipantsWidget</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Исключить</translation>
    </message>
    <message numerus="yes">
        <source>%n user(s)</source>
        <translation>
            <numerusform>%n пользователь</numerusform>
            <numerusform>%n пользователя</numerusform>
            <numerusform>%n пользователей</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PathValidator</name>
    <message>
        <source>No Error</source>
        <translation>Нет ошибки</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Путь пуст</translation>
    </message>
    <message>
        <source>File name is reserved</source>
        <translation>Имя файла зарезервировано</translation>
    </message>
    <message>
        <source>File path contains illegal symbols</source>
        <translation>Путь к файлу содержит недопустимые символы</translation>
    </message>
</context>
<context>
    <name>PeerCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Не удалось </translation>
    </message>
</context>
<context>
    <name>PeerListSelectorWidget</name>
    <message>
        <source>Copy E-mail address</source>
        <translation>Копировать адрес почты</translation>
    </message>
    <message>
        <source>Copy name and E-mail address</source>
        <translation>Копировать имя и адрес почты</translation>
    </message>
    <message>
        <source>Trust Address</source>
        <translation>Доверять адресу</translation>
    </message>
    <message>
        <source>Trust Domain</source>
        <translation>Доверять домену</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Чат</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>PeerSubscribeDialog</name>
    <message>
        <source>Add Friend</source>
        <translation>Добавить в друзья</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Add to Buddies</source>
        <translation>Добавить в друзья</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Input error</source>
        <translation>Ошибка ввода</translation>
    </message>
    <message>
        <source>No user was selected</source>
        <translation>Пользователь не выбран</translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation>Не удаётся добавить пользователя в друзья</translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation>Не удаётся добавить пользователя в друзья: пользователь с таким адресом уже есть.</translation>
    </message>
</context>
<context>
    <name>PeerTreeSelectorWidget</name>
    <message>
        <source>Search contact...</source>
        <translation>Поиск контакта...</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>PendingInvitationDelegate</name>
    <message>
        <source>Invited by %1</source>
        <translation>Пригласил(а) %1</translation>
    </message>
</context>
<context>
    <name>PinListWidget</name>
    <message numerus="yes">
        <source>%n Pinned Message(s)</source>
        <translation>
            <numerusform>%n закреплённое сообщение</numerusform>
            <numerusform>%n закреплённых сообщения</numerusform>
            <numerusform>%n закреплённых сообщений</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PinWidget</name>
    <message>
        <source>All pinned</source>
        <translation>Все закреплённые</translation>
    </message>
    <message>
        <source>Pinned: %1/%2</source>
        <translation>Закреплено: %1/%2</translation>
    </message>
    <message>
        <source>(Message is empty)</source>
        <translation>(Пустое сообщение)</translation>
    </message>
</context>
<context>
    <name>PrefSettingsManager</name>
    <message>
        <source>Failed to read server prefs</source>
        <translation>Не удалось прочитать настройки сервера</translation>
    </message>
    <message>
        <source>Failed to save prefs on server</source>
        <translation>Не удалось сохранить настройки на сервере</translation>
    </message>
    <message>
        <source>Failed db operation with prefs</source>
        <translation>Ошибка операции с базой данных настроек</translation>
    </message>
</context>
<context>
    <name>PrintCalendarListView</name>
    <message>
        <source>All day</source>
        <translation>Весь день</translation>
    </message>
</context>
<context>
    <name>PrinterDialog</name>
    <message numerus="yes">
        <source>%n page(s)</source>
        <translation>
            <numerusform>%n страница</numerusform>
            <numerusform>%n страницы</numerusform>
            <numerusform>%n страниц</numerusform>
        </translation>
    </message>
    <message>
        <source>Loading preview...</source>
        <translation>Загрузка предварительного просмотра...</translation>
    </message>
    <message>
        <source>Gray scale</source>
        <translation>Оттенки серого</translation>
    </message>
    <message>
        <source>Color scale</source>
        <translation>Цветная</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Выключено</translation>
    </message>
    <message>
        <source>Auto duplex</source>
        <translation>Двусторонняя автоматически</translation>
    </message>
    <message>
        <source>Duplex long side</source>
        <translation>Двусторонняя по длинному краю</translation>
    </message>
    <message>
        <source>Duplex short side</source>
        <translation>Двусторонняя по короткому краю</translation>
    </message>
    <message>
        <source>Pages are numbered from 1.</source>
        <translation>Страницы нумеруются с 1.</translation>
    </message>
    <message>
        <source>The range must start with the lower page, for example %1-%2.</source>
        <translation>Диапазон должен начинаться с меньшей страницы, например %1-%2.</translation>
    </message>
    <message>
        <source>Print as...</source>
        <translation>Печатать как...</translation>
    </message>
</context>
<context>
    <name>ProfileWidget</name>
    <message>
        <source>Invisible</source>
        <translation>Невидимый</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Отошёл</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Занят</translation>
    </message>
    <message>
        <source>ProfileWidget</source>
        <translation>ProfileWidget</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Учётные записи</translation>
    </message>
    <message>
        <source>Add account</source>
        <translation>Добавить учётную запись</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Добавить учётную запись</translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation>Изменить профиль</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
</context>
<context>
    <name>PstButtonWidget</name>
    <message>
        <source>Choose file (.pst)</source>
        <translation>Выберите файл (.pst)</translation>
    </message>
</context>
<context>
    <name>PstConverterWorker</name>
    <message>
        <source>Something went wrong...</source>
        <translation>Что-то пошло не так...</translation>
    </message>
    <message>
        <source>PST archive with name &apos;%1&apos; has already been imported.</source>
        <translation>PST-архив «%1» уже импортирован.</translation>
    </message>
    <message>
        <source>Converting data...</source>
        <translation>Преобразование данных...</translation>
    </message>
    <message>
        <source>The PST reader could not be started. Please reinstall the program and try again.</source>
        <translation>Не удалось запустить модуль чтения PST. Переустановите программу и повторите попытку.</translation>
    </message>
    <message>
        <source>An error has occured during reading Outlook PST file. Please check if file is correct and try again.</source>
        <translation>При чтении PST-файла Outlook произошла ошибка. Проверьте файл и повторите попытку.</translation>
    </message>
    <message>
        <source>The Outlook PST file is damaged: reading it stopped part of the way through. The folders and messages read before the damaged part have been imported.</source>
        <translation>PST-файл Outlook повреждён: чтение прервалось на середине. Папки и сообщения, прочитанные до повреждённого места, импортированы.</translation>
    </message>
    <message>
        <source>Importing data...</source>
        <translation>Импорт данных...</translation>
    </message>
    <message>
        <source>Data has been added!</source>
        <translation>Данные добавлены!</translation>
    </message>
</context>
<context>
    <name>PstImportWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>The import requires a password</source>
        <translation>Для импорта нужен пароль</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>Неверный пароль</translation>
    </message>
    <message>
        <source>Set folder name</source>
        <translation>Укажите имя папки</translation>
    </message>
    <message>
        <source>&lt; Info &gt;</source>
        <translation>&lt; Info &gt;</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Import Outlook PST</source>
        <translation>Импорт PST из Outlook</translation>
    </message>
    <message>
        <source>Open PST</source>
        <translation>Открыть PST</translation>
    </message>
    <message>
        <source>PST File (*.pst)</source>
        <translation>Файл PST (*.pst)</translation>
    </message>
    <message>
        <source>Adding data</source>
        <translation>Добавление данных</translation>
    </message>
    <message>
        <source>Import &apos;%1&apos; requires a password</source>
        <translation>Для импорта «%1» нужен пароль</translation>
    </message>
    <message>
        <source>Import Again</source>
        <translation>Импортировать снова</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>Name or e-mail</source>
        <translation>Имя или адрес</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Any files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Information title &apos;%1&apos; and text &apos;%2&apos;</source>
        <translation>Информация: заголовок &apos;%1&apos; и текст &apos;%2&apos;</translation>
    </message>
    <message>
        <source>The link opens &quot;%1&quot; with another program. Open it?</source>
        <translation>Ссылка откроет «%1» в другой программе. Открыть?</translation>
    </message>
    <message>
        <source>Open link</source>
        <translation>Открыть ссылку</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>Плагины</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>Чаты</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Модули</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Прочтение</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Вставка</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Администрирование</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Чтение</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Публикация</translation>
    </message>
    <message>
        <source>Delegate</source>
        <translation>Представитель</translation>
    </message>
    <message>
        <source>CallControl</source>
        <translation>Управление звонками</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Выключено</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s)</source>
        <translation>
            <numerusform>%n день</numerusform>
            <numerusform>%n дня</numerusform>
            <numerusform>%n дней</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n час</numerusform>
            <numerusform>%n часа</numerusform>
            <numerusform>%n часов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min</source>
        <translation>
            <numerusform>%n мин</numerusform>
            <numerusform>%n мин</numerusform>
            <numerusform>%n мин</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sec</source>
        <translation>
            <numerusform>%n с</numerusform>
            <numerusform>%n с</numerusform>
            <numerusform>%n с</numerusform>
        </translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Занят</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Свободен</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Под вопросом</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Недоступен</translation>
    </message>
    <message>
        <source>Out of office</source>
        <translation>Вне офиса</translation>
    </message>
    <message>
        <source>Server Contacts</source>
        <translation>Контакты на сервере</translation>
    </message>
    <message>
        <source>Local Contacts</source>
        <translation>Локальные контакты</translation>
    </message>
    <message>
        <source>fwd E-Mail.eml</source>
        <translation>Пересланное письмо.eml</translation>
    </message>
    <message>
        <source>%1 provided access to files</source>
        <translation>%1 открыл доступ к файлам</translation>
    </message>
    <message>
        <source>Open access to folder: %1</source>
        <translation>Открыт доступ к папке: %1</translation>
    </message>
    <message>
        <source>%1 provided access to files on disk. To view the %2 click the Subscribe button in the email header and go to files.</source>
        <translation>%1 открыл доступ к файлам на диске. Чтобы просмотреть %2, нажмите кнопку «Подписаться» в заголовке письма и перейдите к файлам.</translation>
    </message>
    <message>
        <source>%1 has given you access to the %2. To view ~%3/%2 click Subscribe button above.</source>
        <translation>%1 открыл вам доступ к %2. Чтобы просмотреть ~%3/%2, нажмите кнопку «Подписаться» выше.</translation>
    </message>
    <message>
        <source>E-mail has no text contents.</source>
        <translation>E-mail не имеет содержимого.</translation>
    </message>
    <message>
        <source>Authentification error. Registration required.</source>
        <translation>Ошибка аутентификации. Требуется регистрация.</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>пусто</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Работа</translation>
    </message>
    <message>
        <source>Cell</source>
        <translation>Мобильный</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Факс</translation>
    </message>
    <message>
        <source>Unified</source>
        <translation>Единое</translation>
    </message>
    <message>
        <source>Communication</source>
        <translation>решение для</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>коммуникаций</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>B</source>
        <translation>Б</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>КБ</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>ГБ</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>ТБ</translation>
    </message>
    <message>
        <source>This message was deleted</source>
        <translation>Это сообщение удалено</translation>
    </message>
    <message>
        <source>You: </source>
        <translation>Вы: </translation>
    </message>
    <message>
        <source>Search inside chat</source>
        <translation>Поиск в чате</translation>
    </message>
    <message>
        <source>Loading history...</source>
        <translation>Загрузка истории...</translation>
    </message>
    <message>
        <source>Remove reply</source>
        <translation>Убрать ответ</translation>
    </message>
    <message>
        <source>Add attachment</source>
        <translation>Прикрепить файл</translation>
    </message>
    <message>
        <source>Add emoji</source>
        <translation>Добавить эмодзи</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>Отправить сообщение</translation>
    </message>
    <message>
        <source>Record audio message</source>
        <translation>Записать голосовое сообщение</translation>
    </message>
    <message>
        <source>Write a message...</source>
        <translation>Напишите сообщение...</translation>
    </message>
    <message>
        <source>Join chat as </source>
        <translation>Войти в чат как </translation>
    </message>
    <message>
        <source>Connect to chat</source>
        <translation>Подключиться к чату</translation>
    </message>
    <message>
        <source>Talk</source>
        <translation>Разговор</translation>
    </message>
    <message>
        <source>AudioCall</source>
        <translation>Аудиозвонок</translation>
    </message>
    <message>
        <source>VideoCall</source>
        <translation>Видеозвонок</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Пригласить</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Чат</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Каналы</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Активные</translation>
    </message>
    <message>
        <source>Set filter to show active chats</source>
        <translation>Показывать только активные чаты</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
    <message>
        <source>Set filter to show group chats and chanals</source>
        <translation>Показывать только групповые чаты и каналы</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Скрытые</translation>
    </message>
    <message>
        <source>Set filter to show hidden chats</source>
        <translation>Показывать только скрытые чаты</translation>
    </message>
    <message>
        <source>[ sort direction ]</source>
        <translation>[ порядок сортировки ]</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>There is no chats</source>
        <translation>Чатов нет</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Экран</translation>
    </message>
    <message>
        <source>Default microphone</source>
        <translation>Микрофон по умолчанию</translation>
    </message>
    <message>
        <source>Default speaker</source>
        <translation>Динамик по умолчанию</translation>
    </message>
</context>
<context>
    <name>ReadNotify</name>
    <message>
        <source>Your E-mail has been read!</source>
        <translation>Ваше письмо прочитано!</translation>
    </message>
    <message>
        <source>%1 has confirmed that they&apos;ve read your E-mail!</source>
        <translation>%1 подтверждает, что прочитал(а) ваше письмо!</translation>
    </message>
</context>
<context>
    <name>ReadRequestNotifyBlock</name>
    <message>
        <source>Sender has requested you to confirm message read.</source>
        <translation>Отправитель просит подтвердить прочтение письма.</translation>
    </message>
    <message>
        <source>Send a confirmation?</source>
        <translation>Отправить подтверждение?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>RecallMail</name>
    <message>
        <source>Recall: %1</source>
        <translation>Отзыв: %1</translation>
    </message>
    <message>
        <source>%1 wants to recall a email sent earlier.
It was sent by mistake.</source>
        <translation>%1 хочет отозвать ранее отправленное письмо.
Оно было отправлено по ошибке.</translation>
    </message>
</context>
<context>
    <name>RecordWidget</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
</context>
<context>
    <name>RecoveryPasswordEmailDialog</name>
    <message>
        <source>Change Password</source>
        <translation>Сменить пароль</translation>
    </message>
    <message>
        <source>Backup address for password recovery:</source>
        <translation>Резервный адрес для восстановления пароля:</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Recovery password email</source>
        <translation>Адрес для восстановления пароля</translation>
    </message>
    <message>
        <source>Password recovery email is not set correctly, or password is wrong!</source>
        <translation>Адрес для восстановления задан неверно, или пароль неправильный!</translation>
    </message>
</context>
<context>
    <name>RecurrencyWidget</name>
    <message>
        <source>End By</source>
        <translation>Окончание</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Каждые</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>дн.</translation>
    </message>
    <message>
        <source>Each</source>
        <translation>Каждую</translation>
    </message>
    <message>
        <source>week</source>
        <translation>неделю</translation>
    </message>
    <message>
        <source>month, at day</source>
        <translation>месяц, в день</translation>
    </message>
    <message>
        <source>year,</source>
        <translation>год,</translation>
    </message>
    <message>
        <source>Do not repeat</source>
        <translation>Не повторять</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Ежедневно</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Еженедельно</translation>
    </message>
    <message>
        <source>Montly</source>
        <translation>Ежемесячно</translation>
    </message>
    <message>
        <source>Montly By Weekday</source>
        <translation>Ежемесячно по дню недели</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Ежегодно</translation>
    </message>
    <message>
        <source>Last Week</source>
        <translation>Последняя неделя</translation>
    </message>
    <message>
        <source>First Week</source>
        <translation>Первая неделя</translation>
    </message>
    <message>
        <source>Second Week</source>
        <translation>Вторая неделя</translation>
    </message>
    <message>
        <source>Third Week</source>
        <translation>Третья неделя</translation>
    </message>
    <message>
        <source>Fourth Week</source>
        <translation>Четвёртая неделя</translation>
    </message>
</context>
<context>
    <name>ReportSenterDialog</name>
    <message>
        <source>Feedback</source>
        <translation>Обратная связь</translation>
    </message>
    <message>
        <source>We will be happy to hear your improvement ideas and comments.</source>
        <translation>Мы будем рады вашим идеям и замечаниям.</translation>
    </message>
    <message>
        <source>Please share your thoughts!</source>
        <translation>Поделитесь своими мыслями!</translation>
    </message>
    <message>
        <source>Send Logs</source>
        <translation>Отправить журналы</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
</context>
<context>
    <name>RichTextEdit</name>
    <message>
        <source>Highlight with a marker</source>
        <translation>Выделить маркером</translation>
    </message>
    <message>
        <source>Confirm to remove formatting.</source>
        <translation>Подтвердите удаление оформления.</translation>
    </message>
    <message>
        <source>Removing formatting is an irreversible operation.</source>
        <translation>Удаление оформления необратимо.</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation>Изображения (%1)</translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation>Вставить таблицу</translation>
    </message>
    <message>
        <source>Rich text edit form</source>
        <translation>Форма форматированного текста</translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation>Оформление</translation>
    </message>
    <message>
        <source>Text font</source>
        <translation>Шрифт текста</translation>
    </message>
    <message>
        <source>Remove style</source>
        <translation>Убрать оформление</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Полужирный</translation>
    </message>
    <message>
        <source>B</source>
        <translation>Б</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Курсив</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Strike</source>
        <translation>Зачёркнутый</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Подчёркнутый</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Ordered list</source>
        <translation>Нумерованный список</translation>
    </message>
    <message>
        <source>orderedList</source>
        <translation>orderedList</translation>
    </message>
    <message>
        <source>Unordered list</source>
        <translation>Маркированный список</translation>
    </message>
    <message>
        <source>unorderedList</source>
        <translation>unorderedList</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>По левому краю</translation>
    </message>
    <message>
        <source>alignLeft</source>
        <translation>alignLeft</translation>
    </message>
    <message>
        <source>Align center</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>alignCenter</source>
        <translation>alignCenter</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>По правому краю</translation>
    </message>
    <message>
        <source>alignRight</source>
        <translation>alignRight</translation>
    </message>
    <message>
        <source>Align justify</source>
        <translation>По ширине</translation>
    </message>
    <message>
        <source>alignJust</source>
        <translation>alignJust</translation>
    </message>
    <message>
        <source>Outdent</source>
        <translation>Уменьшить отступ</translation>
    </message>
    <message>
        <source>Indent</source>
        <translation>Увеличить отступ</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Таблица</translation>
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
        <translation>Локальные папки</translation>
    </message>
</context>
<context>
    <name>RosterManager</name>
    <message>
        <source>Failed db operation in roster book</source>
        <translation>Ошибка операции с базой данных списка контактов</translation>
    </message>
    <message>
        <source>Failed to read roster list</source>
        <translation>Не удалось прочитать список контактов</translation>
    </message>
</context>
<context>
    <name>ScheduledMailViewWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ScheduledMailWriterWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Shedule sent</source>
        <translation>Запланировать отправку</translation>
    </message>
    <message>
        <source>dd/MM/yyyy</source>
        <translation>dd.MM.yyyy</translation>
    </message>
    <message>
        <source>The server does not offer delayed delivery.</source>
        <translation>Сервер не поддерживает отложенную доставку.</translation>
    </message>
    <message>
        <source>Choose the date and time of delivery.</source>
        <translation>Выберите дату и время доставки.</translation>
    </message>
    <message>
        <source>The time %1 has already passed. Choose a later time or send the message now.</source>
        <translation>Время %1 уже прошло. Выберите более позднее время или отправьте письмо сейчас.</translation>
    </message>
    <message>
        <source>The server can delay delivery until %1 at the latest. Choose an earlier time.</source>
        <translation>Сервер может отложить доставку не позднее чем до %1. Выберите более раннее время.</translation>
    </message>
</context>
<context>
    <name>ScreenShareSelector</name>
    <message>
        <source>Share screen</source>
        <translation>Демонстрация экрана</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Приложения</translation>
    </message>
    <message>
        <source>Screens</source>
        <translation>Экраны</translation>
    </message>
    <message>
        <source>Video quality</source>
        <translation>Качество видео</translation>
    </message>
    <message>
        <source>Show my cursor</source>
        <translation>Показывать мой курсор</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>For images</source>
        <translation>Для изображений</translation>
    </message>
    <message>
        <source>For text</source>
        <translation>Для текста</translation>
    </message>
</context>
<context>
    <name>SearchInsideChatWidget</name>
    <message>
        <source>Next match</source>
        <translation>Следующее совпадение</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Предыдущее совпадение</translation>
    </message>
    <message>
        <source>Search inside chat</source>
        <translation>Поиск в чате</translation>
    </message>
    <message>
        <source>Search error</source>
        <translation>Ошибка поиска</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>Completed search</source>
        <translation>Поиск завершён</translation>
    </message>
</context>
<context>
    <name>SearchResultsWidget</name>
    <message>
        <source>Searching...</source>
        <translation>Поиск...</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Results: %1</source>
        <translation>Результаты: %1</translation>
    </message>
    <message>
        <source>No Results</source>
        <translation>Ничего не найдено</translation>
    </message>
</context>
<context>
    <name>SearchWidgetBase</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Find / Ctrl+F</source>
        <translation>Поиск / Ctrl+F</translation>
    </message>
    <message>
        <source>More filters</source>
        <translation>Другие фильтры</translation>
    </message>
</context>
<context>
    <name>SelectionContextMenu</name>
    <message>
        <source>Copy selected</source>
        <translation>Копировать выделенное</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Снять выделение</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
</context>
<context>
    <name>ServiceMessageLocalizerGeneric</name>
    <message>
        <source>%1 created group %2</source>
        <translation>%1 создал(а) группу %2</translation>
    </message>
    <message>
        <source>%1 added %2 to the group</source>
        <translation>%1 добавил(а) %2 в группу</translation>
    </message>
    <message>
        <source>%1 joined the group by link</source>
        <translation>%1 вступил(а) в группу по ссылке</translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation>%1 покинул(а) группу</translation>
    </message>
    <message>
        <source>%1 is removed from this group</source>
        <translation>%1 удалён(а) из этой группы</translation>
    </message>
    <message>
        <source>%1 removed group photo</source>
        <translation>%1 удалил(а) фото группы</translation>
    </message>
    <message>
        <source>%1 changed group photo</source>
        <translation>%1 изменил(а) фото группы</translation>
    </message>
    <message>
        <source>%1 changed group name to %2</source>
        <translation>%1 изменил(а) название группы на %2</translation>
    </message>
    <message>
        <source>%1 Pinned %2</source>
        <translation>%1 закрепил(а) %2</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>%1 Unpinned %2</source>
        <translation>%1 открепил(а) %2</translation>
    </message>
    <message>
        <source>%1 created the conference %2</source>
        <translation>%1 создал(а) конференцию %2</translation>
    </message>
    <message>
        <source>%1 removed the conference %2</source>
        <translation>%1 удалил(а) конференцию %2</translation>
    </message>
</context>
<context>
    <name>ServiceMessageLocalizerSelf</name>
    <message>
        <source>You</source>
        <translation>Вы</translation>
    </message>
    <message>
        <source>%1 created group %2</source>
        <translation>%1 создали группу %2</translation>
    </message>
    <message>
        <source>%1 joined the group</source>
        <translation>%1 вступили в группу</translation>
    </message>
    <message>
        <source>%1 added %2 to the group</source>
        <translation>%1 добавили %2 в группу</translation>
    </message>
    <message>
        <source>%1 joined the group by link</source>
        <translation>%1 вступили в группу по ссылке</translation>
    </message>
    <message>
        <source>%1 left the group</source>
        <translation>%1 покинули группу</translation>
    </message>
    <message>
        <source>%1 were removed from the group</source>
        <translation>%1 были удалены из группы</translation>
    </message>
    <message>
        <source>%1 removed group photo</source>
        <translation>%1 удалили фото группы</translation>
    </message>
    <message>
        <source>%1 changed group photo</source>
        <translation>%1 изменили фото группы</translation>
    </message>
    <message>
        <source>%1 changed group name to %2</source>
        <translation>%1 изменили название группы на %2</translation>
    </message>
    <message>
        <source>%1 Pinned %2</source>
        <translation>%1 закрепили %2</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>%1 Unpinned %2</source>
        <translation>%1 открепили %2</translation>
    </message>
    <message>
        <source>%1 created the conference %2</source>
        <translation>%1 создали конференцию %2</translation>
    </message>
    <message>
        <source>%1 removed the conference %2</source>
        <translation>%1 удалили конференцию %2</translation>
    </message>
    <message>
        <source>%1 added you to the group</source>
        <translation>%1 добавили вас в группу</translation>
    </message>
</context>
<context>
    <name>SettingsPrivateKeyPasswordDialog</name>
    <message>
        <source>S/MIME Password</source>
        <translation>Пароль S/MIME</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Success save</source>
        <translation>Сохранено</translation>
    </message>
    <message>
        <source>Settings have been saved</source>
        <translation>Настройки сохранены</translation>
    </message>
</context>
<context>
    <name>ShareNotifyBlock</name>
    <message>
        <source>Mailbox:</source>
        <translation>Папка:</translation>
    </message>
    <message>
        <source>Address book:</source>
        <translation>Адресная книга:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Папка:</translation>
    </message>
    <message>
        <source>Calendar:</source>
        <translation>Календарь:</translation>
    </message>
    <message>
        <source>Task Folder:</source>
        <translation>Папка задач:</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Подписаться</translation>
    </message>
    <message>
        <source>Rights granted to alias %1. Ask for the rights to main %2</source>
        <translation>Права выданы псевдониму %1. Запросите права для основного адреса %2</translation>
    </message>
    <message>
        <source>You are subscribing to</source>
        <translation>Вы подписываетесь на</translation>
    </message>
</context>
<context>
    <name>SharedPage</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Сохранить...</translation>
    </message>
    <message>
        <source>Go to Message</source>
        <translation>Перейти к сообщению</translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation>Скачать файл как...</translation>
    </message>
</context>
<context>
    <name>ShortAttachmentContainerWidget</name>
    <message>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
</context>
<context>
    <name>ShortAttachmentWidget</name>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Go to folder</source>
        <translation>Перейти к папке</translation>
    </message>
</context>
<context>
    <name>SignatureAndFontTab</name>
    <message>
        <source>Signature and font</source>
        <translation>Подпись и шрифт</translation>
    </message>
</context>
<context>
    <name>SimpleSearchWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Name or Email</source>
        <translation>Имя или адрес</translation>
    </message>
</context>
<context>
    <name>SmimeSignature</name>
    <message>
        <source>The signature could not be checked.</source>
        <translation>Не удалось проверить подпись.</translation>
    </message>
    <message>
        <source>The signature cannot be read.</source>
        <translation>Не удаётся прочитать подпись.</translation>
    </message>
    <message>
        <source>The message was changed after it was signed.</source>
        <translation>Письмо изменено после подписания.</translation>
    </message>
    <message>
        <source>The signer&apos;s certificate is not trusted.</source>
        <translation>Сертификат подписавшего не является доверенным.</translation>
    </message>
    <message>
        <source>The signer&apos;s certificate is not valid at this time.</source>
        <translation>Сертификат подписавшего сейчас недействителен.</translation>
    </message>
    <message>
        <source>The message was signed by %1, not by its sender.</source>
        <translation>Письмо подписано %1, а не его отправителем.</translation>
    </message>
    <message>
        <source>somebody else</source>
        <translation>кем-то другим</translation>
    </message>
</context>
<context>
    <name>SmimeUnlockWidget</name>
    <message>
        <source>This message is encrypted</source>
        <translation>Это письмо зашифровано</translation>
    </message>
    <message>
        <source>Enter the password in the box and click Unlock button below to see the original message</source>
        <translation>Введите пароль и нажмите кнопку «Разблокировать» ниже, чтобы увидеть исходное письмо</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Checking the password...</source>
        <translation>Проверка пароля...</translation>
    </message>
</context>
<context>
    <name>SpellcheckManager</name>
    <message>
        <source>Add to dictionary</source>
        <translation>Добавить в словарь</translation>
    </message>
    <message>
        <source>Spelling suggestions</source>
        <translation>Варианты написания</translation>
    </message>
</context>
<context>
    <name>StateStringModel</name>
    <message>
        <source>more...</source>
        <translation>ещё...</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>пусто</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>загрузка...</translation>
    </message>
    <message>
        <source>server search error</source>
        <translation>ошибка поиска на сервере</translation>
    </message>
</context>
<context>
    <name>StatusSelectorWidget</name>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Занят</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Отошёл</translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation>Невидимый</translation>
    </message>
</context>
<context>
    <name>StorageCommand</name>
    <message>
        <source>Failed to </source>
        <translation>Не удалось </translation>
    </message>
    <message>
        <source>The operation ended without a result.</source>
        <translation>Операция завершилась без результата.</translation>
    </message>
    <message>
        <source>this copy was not made</source>
        <translation>эта копия не создана</translation>
    </message>
    <message>
        <source>this rename or move was not carried out</source>
        <translation>это переименование или перемещение не выполнено</translation>
    </message>
    <message>
        <source>%1: %2; the file was renamed or moved to %3 on another device and is kept there.</source>
        <translation>%1: %2; файл переименован или перемещён в %3 на другом устройстве и сохранён там.</translation>
    </message>
    <message>
        <source>%1: %2; the file is no longer at its place, and files like it are at %3 (moved on another device); they are kept.</source>
        <translation>%1: %2; файла больше нет на прежнем месте, похожие файлы находятся в %3 (перемещены на другом устройстве); они сохранены.</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: %2; the folder was renamed or moved to %3 on another device and is kept there.</source>
        <translation>%1: %2; папка переименована или перемещена в %3 на другом устройстве и сохранена там.</translation>
    </message>
    <message>
        <source>%1: %2; the folder is no longer at its place, and folders like it are at %3 (moved on another device); they are kept.</source>
        <translation>%1: %2; папки больше нет на прежнем месте, похожие папки находятся в %3 (перемещены на другом устройстве); они сохранены.</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Удалено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: %2; it was removed on another device.</source>
        <translation>%1: %2; объект удалён на другом устройстве.</translation>
    </message>
</context>
<context>
    <name>StorageCommandAcl</name>
    <message>
        <source>this change of its access list was not made</source>
        <translation>это изменение списка доступа не выполнено</translation>
    </message>
</context>
<context>
    <name>StorageCommandCopy</name>
    <message>
        <source>Folders cannot be copied: %1</source>
        <translation>Папки копировать нельзя: %1</translation>
    </message>
    <message>
        <source>this copy to %1 was not made</source>
        <translation>эта копия в %1 не создана</translation>
    </message>
</context>
<context>
    <name>StorageCommandRemove</name>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was renamed to %2 on another device and is kept.</source>
        <translation>%1: удаление не выполнено; файл переименован в %2 на другом устройстве и сохранён.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was moved to %2 on another device and is kept.</source>
        <translation>%1: удаление не выполнено; файл перемещён в %2 на другом устройстве и сохранён.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file is no longer at its place, and files like it are at %2 (moved on another device); they are kept.</source>
        <translation>%1: это удаление не выполнено; файла больше нет на прежнем месте, похожие файлы находятся в %2 (перемещены на другом устройстве); они сохранены.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the folder was moved to %2 on another device and is kept.</source>
        <translation>%1: это удаление не выполнено; папка перемещена в %2 на другом устройстве и сохранена.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the folder is no longer at its place, and folders like it are at %2 (moved on another device); they are kept.</source>
        <translation>%1: это удаление не выполнено; папки больше нет на прежнем месте, похожие папки находятся в %2 (перемещены на другом устройстве); они сохранены.</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the file was changed on another device and its version is kept.</source>
        <translation>%1: удаление не выполнено; файл изменён на другом устройстве, сохранена его версия.</translation>
    </message>
</context>
<context>
    <name>StorageCommandRename</name>
    <message>
        <source>this rename or move to %1 was not carried out</source>
        <translation>это переименование или перемещение в %1 не выполнено</translation>
    </message>
</context>
<context>
    <name>StorageCommandShare</name>
    <message>
        <source>this removal of its link was not made</source>
        <translation>это удаление ссылки не выполнено</translation>
    </message>
    <message>
        <source>this link was not made</source>
        <translation>эта ссылка не создана</translation>
    </message>
</context>
<context>
    <name>StorageCommandUpload</name>
    <message>
        <source>The file %1 to upload is gone.</source>
        <translation>Файл %1 для выгрузки больше не существует.</translation>
    </message>
</context>
<context>
    <name>StorageFileDirSelectorDialog</name>
    <message>
        <source>Folder selection</source>
        <translation>Выбор папки</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Not enough rights!</source>
        <translation>Недостаточно прав!</translation>
    </message>
    <message>
        <source>You cannot move or copy to the virtual or special folder!</source>
        <translation>Нельзя перемещать или копировать в виртуальную или особую папку!</translation>
    </message>
</context>
<context>
    <name>StorageFileDirsModel</name>
    <message>
        <source>My Files</source>
        <translation>Мои файлы</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
</context>
<context>
    <name>StorageManager</name>
    <message>
        <source>Failed db operation in file storage</source>
        <translation>Ошибка операции с базой данных файлового хранилища</translation>
    </message>
    <message>
        <source>read storage items</source>
        <translation>прочитать элементы хранилища</translation>
    </message>
    <message>
        <source>read storage info</source>
        <translation>прочитать сведения о хранилище</translation>
    </message>
    <message>
        <source>read storage subscriptions</source>
        <translation>прочитать подписки хранилища</translation>
    </message>
    <message>
        <source>update storage subscriptions</source>
        <translation>обновить подписки хранилища</translation>
    </message>
    <message>
        <source>read file attributes</source>
        <translation>прочитать атрибуты файла</translation>
    </message>
    <message>
        <source>Failed to %1</source>
        <translation>Не удалось %1</translation>
    </message>
    <message>
        <source>My files</source>
        <translation>Мои файлы</translation>
    </message>
    <message>
        <source>This account doesn&apos;t have enough space to fit current file(s). Please contact your local administrator to increase available storage space or consider deleting exsting files.</source>
        <translation>Для этих файлов в учётной записи недостаточно места. Попросите администратора увеличить хранилище или удалите ненужные файлы.</translation>
    </message>
    <message>
        <source>This account has exceeded the file limit. Please contact your local administrator to increase access to the storage, consider deleting existing files.</source>
        <translation>Учётная запись превысила лимит файлов. Попросите администратора увеличить лимит или удалите ненужные файлы.</translation>
    </message>
    <message>
        <source>Failed to upload file</source>
        <translation>Не удалось выгрузить файл</translation>
    </message>
</context>
<context>
    <name>StorageSearchWidget</name>
    <message>
        <source>Search in Storage</source>
        <translation>Поиск в хранилище</translation>
    </message>
</context>
<context>
    <name>StorageSettingsTab</name>
    <message>
        <source>Select default download directory</source>
        <translation>Выберите папку загрузки по умолчанию</translation>
    </message>
    <message>
        <source>Select system sync directory</source>
        <translation>Выберите папку синхронизации</translation>
    </message>
    <message>
        <source>File storage</source>
        <translation>Файловое хранилище</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Download directory</source>
        <translation>Папка загрузки</translation>
    </message>
    <message>
        <source>System sync directory</source>
        <translation>Папка синхронизации</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Файловое хранилище</translation>
    </message>
</context>
<context>
    <name>StorageWidget</name>
    <message>
        <source>Storage</source>
        <translation>Хранилище</translation>
    </message>
    <message>
        <source>Search in Storage</source>
        <translation>Поиск в хранилище</translation>
    </message>
    <message>
        <source>Tree</source>
        <translation>Дерево</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Таблица</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>Плитки</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Выгрузить</translation>
    </message>
    <message>
        <source>Upload Folder</source>
        <translation>Выгрузить папку</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>Available storage space</source>
        <translation>Доступное место</translation>
    </message>
    <message>
        <source>Calculating available storage space...</source>
        <translation>Подсчёт свободного места...</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Новая папка</translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation>Создать папку</translation>
    </message>
    <message>
        <source>Subscribe folder</source>
        <translation>Подписаться на папку</translation>
    </message>
    <message>
        <source>Subscribe to folder</source>
        <translation>Подписаться на папку</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>Interacting with Storage</source>
        <translation>Работа с хранилищем</translation>
    </message>
    <message>
        <source>Interacting with Files</source>
        <translation>Работа с файлами</translation>
    </message>
    <message>
        <source>Open location</source>
        <translation>Открыть расположение</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Download as...</source>
        <translation>Скачать как...</translation>
    </message>
    <message>
        <source>Share to User...</source>
        <translation>Поделиться с пользователем...</translation>
    </message>
    <message>
        <source>Share link</source>
        <translation>Поделиться ссылкой</translation>
    </message>
    <message>
        <source>Revoke link</source>
        <translation>Отозвать ссылку</translation>
    </message>
    <message>
        <source>Unsubscribe</source>
        <translation>Отписаться</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Переименовать...</translation>
    </message>
    <message>
        <source>Copy to...</source>
        <translation>Копировать в...</translation>
    </message>
    <message>
        <source>Move to...</source>
        <translation>Переместить в...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Копировать ссылку</translation>
    </message>
    <message>
        <source>Modify Subscription...</source>
        <translation>Изменить подписку...</translation>
    </message>
    <message>
        <source>Unsubscribe from User</source>
        <translation>Отписаться от пользователя</translation>
    </message>
    <message>
        <source>Not enough free space available</source>
        <translation>Недостаточно свободного места</translation>
    </message>
    <message>
        <source>This account doesn&apos;t have enough space to fit current file(s). Please contact your local administrator to increase available storage space or consider deleting existing files.</source>
        <translation>Для этих файлов в учётной записи недостаточно места. Попросите администратора увеличить хранилище или удалите ненужные файлы.</translation>
    </message>
    <message>
        <source>The number of files is limited</source>
        <translation>Число файлов ограничено</translation>
    </message>
    <message>
        <source>This account has a limit set on the number of files. Please contact your administrator to increase the limit or consider deleting existing files.</source>
        <translation>Для учётной записи ограничено число файлов. Попросите администратора увеличить лимит или удалите ненужные файлы.</translation>
    </message>
    <message>
        <source>Upload error</source>
        <translation>Ошибка выгрузки</translation>
    </message>
    <message>
        <source>Failed to upload the file in the shared folder &quot;%1&quot;</source>
        <translation>Не удалось выгрузить файл в общую папку «%1»</translation>
    </message>
    <message>
        <source>Storage information</source>
        <translation>Сведения о хранилище</translation>
    </message>
    <message>
        <source>Storage limits and sizes not set by the server!</source>
        <translation>Сервер не задал ограничения и размеры хранилища!</translation>
    </message>
    <message>
        <source>Overwrite file</source>
        <translation>Перезаписать файл</translation>
    </message>
    <message>
        <source>Such a file already exists. Overwrite it?</source>
        <translation>Такой файл уже существует. Перезаписать?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Перезаписать</translation>
    </message>
    <message>
        <source>Upload as another file</source>
        <translation>Выгрузить как другой файл</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation>Ошибка файловой системы</translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation>Папка загрузки не задана. Укажите её в настройках.</translation>
    </message>
    <message>
        <source>Can`t create directory %1</source>
        <translation>Не удаётся создать папку %1</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Недопустимое имя файла</translation>
    </message>
    <message>
        <source>The file has reserved name as filename.</source>
        <translation>У файла зарезервированное имя.</translation>
    </message>
    <message>
        <source>Download directory as...</source>
        <translation>Скачать папку как...</translation>
    </message>
    <message>
        <source>Download file as...</source>
        <translation>Скачать файл как...</translation>
    </message>
    <message>
        <source>An error has occured during file download</source>
        <translation>При загрузке файла произошла ошибка</translation>
    </message>
    <message>
        <source>Failed to download file &apos;%1&apos;.
Error text: %2</source>
        <translation>Не удалось скачать файл «%1».
Текст ошибки: %2</translation>
    </message>
    <message>
        <source>Delete Confirmation</source>
        <translation>Подтверждение удаления</translation>
    </message>
    <message>
        <source>Protected Directory</source>
        <translation>Защищённая папка</translation>
    </message>
    <message>
        <source>It is not possible to create a directory inside this folder.</source>
        <translation>В этой папке нельзя создать папку.</translation>
    </message>
    <message>
        <source>Storage access error</source>
        <translation>Ошибка доступа к хранилищу</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer in the file storage; its access rights were not changed.</source>
        <translation>«%1» больше нет в файловом хранилище; права доступа не изменены.</translation>
    </message>
    <message>
        <source>Storage object is not shared</source>
        <translation>Объект не предоставлен в общий доступ</translation>
    </message>
    <message>
        <source>Unsubscribe?</source>
        <translation>Отписаться?</translation>
    </message>
    <message>
        <source>No storage limit data</source>
        <translation>Нет данных об ограничении хранилища</translation>
    </message>
    <message>
        <source>Limit is exceeded: %1 of %2</source>
        <translation>Лимит превышен: %1 из %2</translation>
    </message>
    <message>
        <source>Out of space: 0 %1 of %2</source>
        <translation>Нет места: 0 %1 из %2</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>Available &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; of %3</source>
        <translation>Доступно &lt;span style=&apos;color: %1&apos;&gt;%2&lt;/span&gt; из %3</translation>
    </message>
    <message>
        <source>Available %1 of %2</source>
        <translation>Доступно %1 из %2</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation>
            <numerusform>... и ещё %n</numerusform>
            <numerusform>... и ещё %n</numerusform>
            <numerusform>... и ещё %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of the folder &apos;%1&apos; could not be downloaded:</source>
        <translation>
            <numerusform>Не удалось скачать %n файл из папки «%1»:</numerusform>
            <numerusform>Не удалось скачать %n файла из папки «%1»:</numerusform>
            <numerusform>Не удалось скачать %n файлов из папки «%1»:</numerusform>
        </translation>
    </message>
    <message>
        <source>&apos;%1&apos;: %2</source>
        <translation>«%1»: %2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Do you want to delete the following?</source>
        <translation>Удалить следующее?</translation>
    </message>
</context>
<context>
    <name>StyledMessageBox</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>Switcher</name>
    <message>
        <source>Using custom setting</source>
        <translation>Своё значение</translation>
    </message>
    <message>
        <source>Using default setting</source>
        <translation>Значение по умолчанию</translation>
    </message>
</context>
<context>
    <name>TalkWidget</name>
    <message>
        <source>No chat selected</source>
        <translation>Чат не выбран</translation>
    </message>
    <message>
        <source>Chat Management</source>
        <translation>Управление чатами</translation>
    </message>
    <message>
        <source>Writing Message</source>
        <translation>Написание сообщения</translation>
    </message>
    <message>
        <source>Send Message</source>
        <translation>Отправить сообщение</translation>
    </message>
    <message>
        <source>New Line</source>
        <translation>Новая строка</translation>
    </message>
    <message>
        <source>Search in Chats</source>
        <translation>Поиск в чатах</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Invite to chat...</source>
        <translation>Пригласить в чат...</translation>
    </message>
    <message>
        <source>Send email...</source>
        <translation>Отправить письмо...</translation>
    </message>
    <message>
        <source>Add friend</source>
        <translation>Добавить в друзья</translation>
    </message>
    <message>
        <source>Hide chat</source>
        <translation>Скрыть чат</translation>
    </message>
    <message>
        <source>Activate chat</source>
        <translation>Активировать чат</translation>
    </message>
    <message>
        <source>Leave chat</source>
        <translation>Покинуть чат</translation>
    </message>
    <message>
        <source>Remove chat</source>
        <translation>Удалить чат</translation>
    </message>
    <message>
        <source>Removing chat</source>
        <translation>Удаление чата</translation>
    </message>
    <message>
        <source>Unable to close chat</source>
        <translation>Не удаётся закрыть чат</translation>
    </message>
    <message>
        <source>Are you want remove chat? All chat history will removed</source>
        <translation>Удалить чат? Вся история чата будет удалена</translation>
    </message>
    <message>
        <source>Unable to add user to friend list</source>
        <translation>Не удаётся добавить пользователя в друзья</translation>
    </message>
    <message>
        <source>Unable to add user to friend list because user with same address already exists.</source>
        <translation>Не удаётся добавить пользователя в друзья: пользователь с таким адресом уже есть.</translation>
    </message>
    <message>
        <source>Join the room %1 and invite %2?</source>
        <translation>Войти в комнату %1 и пригласить %2?</translation>
    </message>
    <message>
        <source>Join the room %1?</source>
        <translation>Войти в комнату %1?</translation>
    </message>
    <message>
        <source>Chat link</source>
        <translation>Ссылка на чат</translation>
    </message>
</context>
<context>
    <name>TaskStatus</name>
    <message>
        <source>New</source>
        <translation>Новая</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>Принята</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Под вопросом</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Отклонена</translation>
    </message>
    <message>
        <source>In-process</source>
        <translation>В работе</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Выполнена</translation>
    </message>
</context>
<context>
    <name>TaskWidget</name>
    <message>
        <source>Rename...</source>
        <translation>Переименовать...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Update Color...</source>
        <translation>Изменить цвет...</translation>
    </message>
    <message>
        <source>Create Project</source>
        <translation>Создать проект</translation>
    </message>
    <message>
        <source>Folder &apos;%1&apos; is already exists!</source>
        <translation>Папка «%1» уже существует!</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is an illegal name for a folder!</source>
        <translation>«%1» — недопустимое имя папки!</translation>
    </message>
    <message>
        <source>Folder limit is exceeded!</source>
        <translation>Превышен лимит папок!</translation>
    </message>
    <message>
        <source>Rename Project</source>
        <translation>Переименовать проект</translation>
    </message>
    <message>
        <source>Removing Project</source>
        <translation>Удаление проекта</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &lt;i&gt;%1&lt;/i&gt; project? It will also delete all inner projects folders and all tasks in them. This action is permanent!</source>
        <translation>Удалить проект &lt;i&gt;%1&lt;/i&gt;? Будут удалены и все вложенные проекты со всеми задачами. Это действие необратимо!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Mailbox is in use</source>
        <translation>Папка используется</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Копилка</source>
        <translation>Копилка</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Предстоящие</translation>
    </message>
    <message>
        <source>No Deadline</source>
        <translation>Без срока</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Выполнена</translation>
    </message>
    <message>
        <source>[ current date ]</source>
        <translation>[ текущая дата ]</translation>
    </message>
    <message>
        <source>No Task Selected</source>
        <translation>Задача не выбрана</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Таблица</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Фильтры</translation>
    </message>
    <message>
        <source>My Tasks</source>
        <translation>Мои задачи</translation>
    </message>
    <message>
        <source>No Assignee</source>
        <translation>Без исполнителя</translation>
    </message>
    <message>
        <source>High Priority</source>
        <translation>Высокий приоритет</translation>
    </message>
    <message>
        <source>Has Attachments</source>
        <translation>С вложениями</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete %n tasks?</source>
        <translation>
            <numerusform>Удалить %n задачу?</numerusform>
            <numerusform>Удалить %n задачи?</numerusform>
            <numerusform>Удалить %n задач?</numerusform>
        </translation>
    </message>
    <message>
        <source>Removing Task</source>
        <translation>Удаление задачи</translation>
    </message>
    <message>
        <source>Failed to remove task</source>
        <translation>Не удалось удалить задачу</translation>
    </message>
    <message>
        <source>Are you sure you want to delete task %1?</source>
        <translation>Удалить задачу %1?</translation>
    </message>
</context>
<context>
    <name>TasksUi::AssigneePickerWidget</name>
    <message>
        <source>Assignee</source>
        <translation>Исполнитель</translation>
    </message>
    <message>
        <source>Assignee not found</source>
        <translation>Исполнитель не найден</translation>
    </message>
</context>
<context>
    <name>TasksUi::CancelAction</name>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this removal was not carried out; the version of another device is kept.</source>
        <translation>%1: удаление не выполнено; сохранена версия с другого устройства.</translation>
    </message>
</context>
<context>
    <name>TasksUi::CancellationBannerWidget</name>
    <message>
        <source>Cancellation of task</source>
        <translation>Отмена задачи</translation>
    </message>
    <message>
        <source>Remove Task</source>
        <translation>Удалить задачу</translation>
    </message>
</context>
<context>
    <name>TasksUi::CounterBannerWidget</name>
    <message>
        <source>New time proposed: %1</source>
        <translation>Предложено новое время: %1</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>Review Changes</source>
        <translation>Просмотреть изменения</translation>
    </message>
</context>
<context>
    <name>TasksUi::CreateTaskWidget</name>
    <message>
        <source>Create task</source>
        <translation>Создать задачу</translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation>Изменить задачу</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>No Date</source>
        <translation>Без даты</translation>
    </message>
    <message>
        <source>No Assignee</source>
        <translation>Без исполнителя</translation>
    </message>
    <message>
        <source>Taskbox</source>
        <translation>Копилка</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Несохранённые изменения</translation>
    </message>
    <message>
        <source>Are you sure you want to close this task without saving?</source>
        <translation>Закрыть задачу без сохранения?</translation>
    </message>
    <message>
        <source>Do you want to save changes made to this Task?</source>
        <translation>Сохранить изменения задачи?</translation>
    </message>
    <message>
        <source>Removing Task</source>
        <translation>Удаление задачи</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this task?</source>
        <translation>Удалить эту задачу?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Application is about to quit. Do you want to save changes made to this Task?</source>
        <translation>Приложение закрывается. Сохранить изменения задачи?</translation>
    </message>
    <message>
        <source>Unnamed Task</source>
        <translation>Задача без названия</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Этот компьютер</translation>
    </message>
    <message>
        <source>File Storage</source>
        <translation>Файловое хранилище</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>It is not possible to attach file with size of 0</source>
        <translation>Нельзя прикрепить файл нулевого размера</translation>
    </message>
</context>
<context>
    <name>TasksUi::DropZoneWidget</name>
    <message>
        <source>Drag-n-drop your files to this area or &lt;a href=&quot;#choose&quot; style=&quot;text-decoration: none; color: %1;&quot;&gt;choose&lt;/a&gt; to attach</source>
        <translation>Перетащите файлы сюда или &lt;a href=&quot;#choose&quot; style=&quot;text-decoration: none; color: %1;&quot;&gt;выберите&lt;/a&gt; их для прикрепления</translation>
    </message>
</context>
<context>
    <name>TasksUi::EmbeddedModuleTaskProvider</name>
    <message>
        <source>Tasks</source>
        <translation>Задачи</translation>
    </message>
</context>
<context>
    <name>TasksUi::EmbeddedModuleTaskWidget</name>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Create Task...</source>
        <translation>Создать задачу...</translation>
    </message>
    <message>
        <source>Mark as Not Done</source>
        <translation>Отметить как невыполненную</translation>
    </message>
    <message>
        <source>Mark as Done</source>
        <translation>Отметить как выполненную</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Choose the tasks to show</source>
        <translation>Выберите задачи для показа</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Просмотр</translation>
    </message>
</context>
<context>
    <name>TasksUi::ListViewCategoryModel</name>
    <message>
        <source>Unscheduled</source>
        <translation>Без срока</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Просроченные</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
</context>
<context>
    <name>TasksUi::MoveAction</name>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this move was not carried out (%2); the version of another device is kept (%3).</source>
        <translation>%1: перемещение не выполнено (%2); сохранена версия с другого устройства (%3).</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Удалено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this move was not carried out; the task was removed on another device.</source>
        <translation>%1: перемещение не выполнено; задача удалена на другом устройстве.</translation>
    </message>
</context>
<context>
    <name>TasksUi::ProjectItem</name>
    <message>
        <source>Taskbox</source>
        <translation>Копилка</translation>
    </message>
</context>
<context>
    <name>TasksUi::ProjectPickerWidget</name>
    <message>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message>
        <source>Project not found</source>
        <translation>Проект не найден</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Taskbox</source>
        <translation>Копилка</translation>
    </message>
</context>
<context>
    <name>TasksUi::PublishAction</name>
    <message>
        <source>Removed on another device</source>
        <translation>Удалено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this change was not sent; the task was removed on another device.</source>
        <translation>%1: изменение не отправлено; задача удалена на другом устройстве.</translation>
    </message>
    <message>
        <source>Changed on another device</source>
        <translation>Изменено на другом устройстве</translation>
    </message>
    <message>
        <source>%1: this change was not sent (%2); the version of another device is kept (%3).</source>
        <translation>%1: изменение не отправлено (%2); сохранена версия с другого устройства (%3).</translation>
    </message>
</context>
<context>
    <name>TasksUi::ReplyBannerWidget</name>
    <message>
        <source>Task has been updated</source>
        <translation>Задача обновлена</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>A newer answer of this participant has been applied already</source>
        <translation>Более новый ответ этого участника уже применён</translation>
    </message>
</context>
<context>
    <name>TasksUi::RequestBannerWidget</name>
    <message>
        <source>Scheduling request</source>
        <translation>Запрос на назначение задачи</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Под вопросом</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Отклонить</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskContextMenu</name>
    <message>
        <source>Edit...</source>
        <translation>Изменить...</translation>
    </message>
    <message>
        <source>Choose date...</source>
        <translation>Выбрать дату...</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Assignee...</source>
        <translation>Исполнитель...</translation>
    </message>
    <message>
        <source>Duplicate...</source>
        <translation>Дублировать...</translation>
    </message>
    <message>
        <source>Move...</source>
        <translation>Переместить...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskDeadlineOptionLocale</name>
    <message>
        <source>No Date</source>
        <translation>Без даты</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Завтра</translation>
    </message>
    <message>
        <source>Day After Tomorrow</source>
        <translation>Послезавтра</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>На следующей неделе</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskItemHelper</name>
    <message>
        <source>Yesterday</source>
        <translation>Вчера</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskListModel</name>
    <message>
        <source>Subject</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Deadline</source>
        <translation>Срок</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message>
        <source>Organizer</source>
        <translation>Организатор</translation>
    </message>
    <message>
        <source>Assignee</source>
        <translation>Исполнитель</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskPlaceholderWidget</name>
    <message>
        <source>No Tasks</source>
        <translation>Нет задач</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskPriorityLocale</name>
    <message>
        <source>High</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Низкий</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskTextFactory</name>
    <message>
        <source>Organizer:</source>
        <translation>Организатор:</translation>
    </message>
    <message>
        <source>Starts:</source>
        <translation>Начало:</translation>
    </message>
    <message>
        <source>Ends:</source>
        <translation>Окончание:</translation>
    </message>
    <message>
        <source>Attendees:</source>
        <translation>Участники:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Описание:</translation>
    </message>
</context>
<context>
    <name>TasksUi::TaskViewWidget</name>
    <message>
        <source>Organizer</source>
        <translation>Организатор</translation>
    </message>
    <message>
        <source>Assignee</source>
        <translation>Исполнитель</translation>
    </message>
    <message>
        <source>Organizer is not set</source>
        <translation>Организатор не указан</translation>
    </message>
</context>
<context>
    <name>TasksUi::TreeProjectModel</name>
    <message>
        <source>Projects</source>
        <translation>Проекты</translation>
    </message>
</context>
<context>
    <name>TimeAndCommentWidget</name>
    <message>
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
</context>
<context>
    <name>TolvaneRunner</name>
    <message>
        <source>Maerlune report</source>
        <translation>Отчёт Maerlune</translation>
    </message>
    <message>
        <source>File %1 don`t exists</source>
        <translation>Файл %1 не существует</translation>
    </message>
    <message>
        <source>The report was not sent: %1</source>
        <translation>Отчёт не отправлен: %1</translation>
    </message>
    <message>
        <source>The server could not be reached.</source>
        <translation>Сервер недоступен.</translation>
    </message>
</context>
<context>
    <name>TransactionLauncher</name>
    <message>
        <source>Network error!</source>
        <translation>Ошибка сети!</translation>
    </message>
    <message>
        <source>Invalid response from server!</source>
        <translation>Неверный ответ сервера!</translation>
    </message>
    <message>
        <source>Unknown response from server!</source>
        <translation>Неизвестный ответ сервера!</translation>
    </message>
</context>
<context>
    <name>TrustedAddressesLineEditWidget</name>
    <message>
        <source>An address, such as bob@example.com, or a whole domain, such as example.com</source>
        <translation>Адрес, например bob@example.com, или целый домен, например example.com</translation>
    </message>
    <message>
        <source>Invalid Pattern</source>
        <translation>Недопустимый шаблон</translation>
    </message>
    <message>
        <source>Such Pattern Already Exists</source>
        <translation>Такой шаблон уже есть</translation>
    </message>
</context>
<context>
    <name>TrustedAddressesLineViewWidget</name>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>TrustedAddressesTab</name>
    <message>
        <source>Trusted Addresses</source>
        <translation>Доверенные адреса</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
</context>
<context>
    <name>Ui_CalendarSettingsTab</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Default calendars</source>
        <translation>Календари по умолчанию</translation>
    </message>
    <message>
        <source>Main calendar</source>
        <translation>Основной календарь</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Рабочее время</translation>
    </message>
    <message>
        <source>Working Days</source>
        <translation>Рабочие дни</translation>
    </message>
    <message>
        <source>First Day of the Week</source>
        <translation>Первый день недели</translation>
    </message>
    <message>
        <source>Working Hours</source>
        <translation>Рабочие часы</translation>
    </message>
    <message>
        <source>Event reminder</source>
        <translation>Напоминание о событии</translation>
    </message>
    <message>
        <source>via E-mail</source>
        <translation>по почте</translation>
    </message>
    <message>
        <source>via IM</source>
        <translation>через мессенджер</translation>
    </message>
    <message>
        <source>via Phone Call</source>
        <translation>звонком</translation>
    </message>
    <message>
        <source>via Maerlune</source>
        <translation>через Maerlune</translation>
    </message>
    <message>
        <source>Free/busy publishing</source>
        <translation>Публикация занятости</translation>
    </message>
    <message>
        <source>Days to Publish</source>
        <translation>Дней для публикации</translation>
    </message>
</context>
<context>
    <name>Ui_ContactSettingsTab</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Default contacts folder</source>
        <translation>Папка контактов по умолчанию</translation>
    </message>
    <message>
        <source>Main folder</source>
        <translation>Основная папка</translation>
    </message>
    <message>
        <source>Use server search</source>
        <translation>Искать на сервере</translation>
    </message>
    <message>
        <source>Enable Domain book load</source>
        <translation>Загружать адресную книгу домена</translation>
    </message>
</context>
<context>
    <name>Ui_EventComposerDialog</name>
    <message>
        <source>Edit calendar event</source>
        <translation>Изменить событие</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Вложения</translation>
    </message>
    <message>
        <source>Send Requests</source>
        <translation>Отправить приглашения</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Event name</source>
        <translation>Название события</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Участники</translation>
    </message>
    <message>
        <source>Optional attendees:</source>
        <translation>Необязательные участники:</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Календарь</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>All-Day Event</source>
        <translation>Весь день</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Окончание</translation>
    </message>
    <message>
        <source>Сlosest available slot</source>
        <translation>Ближайшее свободное время</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Повторение</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Где</translation>
    </message>
    <message>
        <source>Add Conference</source>
        <translation>Добавить конференцию</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Личное</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Напоминание</translation>
    </message>
    <message>
        <source>Reminders of this program are off: turn on “via Maerlune” in Settings, Calendar.</source>
        <translation>Напоминания этой программы выключены: включите «через Maerlune» в разделе «Настройки», «Календарь».</translation>
    </message>
</context>
<context>
    <name>Ui_MailReaderWidget</name>
    <message>
        <source>Move</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Ответить</translation>
    </message>
    <message>
        <source>Reply All</source>
        <translation>Ответить всем</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Переслать</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
    <message>
        <source>Convert to Event</source>
        <translation>Преобразовать в событие</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>Ui_NotificationTab</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Уведомления</translation>
    </message>
    <message>
        <source>Banner</source>
        <translation>Баннер</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Blinking application icons</source>
        <translation>Мигание значков приложения</translation>
    </message>
    <message>
        <source>Emails</source>
        <translation>Письма</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Add to friends</source>
        <translation>Добавление в друзья</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Ошибки</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>Служебные</translation>
    </message>
    <message>
        <source>  -</source>
        <translation>  -</translation>
    </message>
    <message>
        <source>Show place</source>
        <translation>Место показа</translation>
    </message>
</context>
<context>
    <name>Ui_SignatureAndFontTab</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Signature after reply</source>
        <translation>Подпись после ответа</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Подпись</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Choose your own font</source>
        <translation>Выбрать свой шрифт</translation>
    </message>
</context>
<context>
    <name>UndockWidget</name>
    <message>
        <source>Dock</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Undock</source>
        <translation>Открепить</translation>
    </message>
</context>
<context>
    <name>UnreadMessagesSeparator</name>
    <message>
        <source>Unread messages</source>
        <translation>Непрочитанные сообщения</translation>
    </message>
</context>
<context>
    <name>UpdateAttendeePartstatNotifyBlock</name>
    <message>
        <source>Updating the status of invitees</source>
        <translation>Обновление статуса приглашённых</translation>
    </message>
    <message>
        <source>Update attendee status</source>
        <translation>Обновить статус участника</translation>
    </message>
    <message>
        <source>A newer answer of this participant has been applied already</source>
        <translation>Более новый ответ этого участника уже применён</translation>
    </message>
</context>
<context>
    <name>UpdateManager</name>
    <message>
        <source>Can`t open file %1</source>
        <translation>Не удаётся открыть файл %1</translation>
    </message>
    <message>
        <source>The setup command could not be started: %1</source>
        <translation>Не удалось запустить установку: %1</translation>
    </message>
</context>
<context>
    <name>UpdaterForm</name>
    <message>
        <source>An Update Available!</source>
        <translation>Доступно обновление!</translation>
    </message>
    <message>
        <source>A new version of Maerlune available!</source>
        <translation>Доступна новая версия Maerlune!</translation>
    </message>
    <message>
        <source>No, remind me later</source>
        <translation>Нет, напомнить позже</translation>
    </message>
    <message>
        <source>Download and install</source>
        <translation>Загрузить и установить</translation>
    </message>
    <message>
        <source>A new version %1 of Maerlune available!</source>
        <translation>Доступна новая версия Maerlune %1!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Downloading - </source>
        <translation>Загрузка – </translation>
    </message>
    <message>
        <source>Maerlune Update</source>
        <translation>Обновление Maerlune</translation>
    </message>
    <message>
        <source>Invalid update package. Try to update again</source>
        <translation>Неверный пакет обновления. Попробуйте обновить ещё раз</translation>
    </message>
</context>
<context>
    <name>UploadManager</name>
    <message>
        <source>File %1 not found.</source>
        <translation>Файл %1 не найден.</translation>
    </message>
    <message>
        <source>Network error: %1 (%2)</source>
        <translation>Ошибка сети: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>UserInfoWidget</name>
    <message>
        <source>Profession</source>
        <translation>Профессия</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Организация</translation>
    </message>
    <message>
        <source>Home Address</source>
        <translation>Домашний адрес</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>Веб-страница</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Заметки</translation>
    </message>
    <message>
        <source>No information is available for this user</source>
        <translation>Сведений об этом пользователе нет</translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation>Скрыть подробности</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Показать подробности</translation>
    </message>
</context>
<context>
    <name>UserMemberDelegate</name>
    <message>
        <source>Member</source>
        <translation>Участник</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Администратор</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Владелец</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Yesterday</source>
        <translation>Вчера</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Last seen recently</source>
        <translation>Был(а) недавно</translation>
    </message>
    <message>
        <source>Last seen at %1</source>
        <translation>Был(а) в %1</translation>
    </message>
    <message>
        <source>Last seen yesterday at %1</source>
        <translation>Был(а) вчера в %1</translation>
    </message>
    <message>
        <source>Last seen %1</source>
        <translation>Был(а) %1</translation>
    </message>
    <message>
        <source>Last seen in year %1</source>
        <translation>Был(а) в %1 году</translation>
    </message>
</context>
<context>
    <name>VCardHandlerImpl</name>
    <message>
        <source>Unable to find any vCard information in a file.</source>
        <translation>В файле не найдено данных vCard.</translation>
    </message>
    <message>
        <source>This file contains multiple vCard objects and it import of such files is not supported at the moment. Please select a file containing only 1 vCard object.</source>
        <translation>Файл содержит несколько объектов vCard, импорт таких файлов пока не поддерживается. Выберите файл с одним объектом vCard.</translation>
    </message>
    <message>
        <source>Failed to find Folder %1 to save vCard to.</source>
        <translation>Не найдена папка %1 для сохранения vCard.</translation>
    </message>
    <message>
        <source>Local vCard save failed!</source>
        <translation>Не удалось сохранить vCard локально!</translation>
    </message>
</context>
<context>
    <name>VideoPlayer</name>
    <message>
        <source>Video playback failed. If this is not a network issue, please check if your system has sufficient video codecs installed.</source>
        <translation>Не удалось воспроизвести видео. Если дело не в сети, проверьте, установлены ли в системе нужные видеокодеки.</translation>
    </message>
</context>
<context>
    <name>VoiceMessageView</name>
    <message>
        <source>No Voice Messages</source>
        <translation>Голосовых сообщений нет</translation>
    </message>
    <message>
        <source>Voice message</source>
        <translation>Голосовое сообщение</translation>
    </message>
    <message>
        <source>The file could not be saved</source>
        <translation>Не удалось сохранить файл</translation>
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
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Send record</source>
        <translation>Отправить запись</translation>
    </message>
</context>
<context>
    <name>WarningOutsideAddressDomainWidget</name>
    <message>
        <source>&lt;span style=&quot;font-weight: 700&quot;&gt;Attention.&lt;/span&gt; Some addresses are outside your domain. Make sure the people you want are listed.</source>
        <translation>&lt;span style=&quot;font-weight: 700&quot;&gt;Внимание.&lt;/span&gt; Некоторые адреса вне вашего домена. Убедитесь, что указаны нужные люди.</translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>Copy Image</source>
        <translation>Копировать изображение</translation>
    </message>
    <message>
        <source>Copy Image link</source>
        <translation>Копировать адрес изображения</translation>
    </message>
    <message>
        <source>Save Image as ...</source>
        <translation>Сохранить изображение как...</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Открыть ссылку</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Копировать ссылку</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Left To Right</source>
        <translation>Слева направо</translation>
    </message>
    <message>
        <source>Right To Left</source>
        <translation>Справа налево</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Полужирный</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Курсив</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Подчёркнутый</translation>
    </message>
    <message>
        <source>Filesystem error</source>
        <translation>Ошибка файловой системы</translation>
    </message>
    <message>
        <source>Download directory is empty. Set download directory in settings.</source>
        <translation>Папка загрузки не задана. Укажите её в настройках.</translation>
    </message>
</context>
<context>
    <name>X2AuthMethodsForm</name>
    <message>
        <source>Notification on my device</source>
        <translation>Уведомление на моём устройстве</translation>
    </message>
    <message>
        <source>Text message</source>
        <translation>SMS-сообщение</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Biometric check</source>
        <translation>Биометрическая проверка</translation>
    </message>
    <message>
        <source>Phone call</source>
        <translation>Телефонный звонок</translation>
    </message>
    <message>
        <source>Authenticator app</source>
        <translation>Приложение-аутентификатор</translation>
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
        <translation>Ошибка разбора ответа от %1</translation>
    </message>
    <message>
        <source>SSL handshake failed: %1</source>
        <translation>Ошибка установки SSL-соединения: %1</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>Соединение закрыто</translation>
    </message>
</context>
<context>
    <name>XIMSSHttpReply</name>
    <message>
        <source>Operation canceled</source>
        <translation>Операция отменена</translation>
    </message>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation>Ошибка передачи %1 — ответ сервера: %2</translation>
    </message>
</context>
<context>
    <name>XIMSSNetworkManager</name>
    <message>
        <source>Network reply was canceled!</source>
        <translation>Сетевой ответ отменён!</translation>
    </message>
    <message>
        <source>Network failed: %1.</source>
        <translation>Сбой сети: %1.</translation>
    </message>
    <message>
        <source>Empty data received!</source>
        <translation>Получены пустые данные!</translation>
    </message>
    <message>
        <source>XIMSS protocol is not supported by server!</source>
        <translation>Сервер не поддерживает протокол XIMSS!</translation>
    </message>
</context>
</TS>
