#pragma once

#include "Mail/MessageTag.h"

#include <QtWidgets/QWidget>

class QFontIconButton;
class QLabel;
class QLineEdit;
class QToolButton;

/// One tag of the message tags tab: its title and colour, and for a custom tag a remove
/// button. A built-in tag's line is read-only and shows an empty space for the button.
class MessageTagLine : public QWidget
{
    Q_OBJECT

public:
    enum Type { None = 0, Default = 1, Custom = 2, All = 3 };
    Q_DECLARE_FLAGS(Types, Type)
    Q_FLAG(Types)

    explicit MessageTagLine(QWidget* parent = nullptr);
    MessageTagLine(const QString& imapName, QWidget* parent = nullptr);

    void setMessageTagType(Type type);
    Type messageTagType() const { return m_type; }
    void setMesssageTag(const Kestrune::Mail::MessageTag& tag);
    /// The tag as edited: the held name with the field's title and the button's colour; an
    /// empty tag when the colour is not valid.
    Kestrune::Mail::MessageTag messageTag() const;
    void setButtonColor(const QColor& color);
    QColor buttonColor() const;

    QLineEdit* titleEdit() const { return m_title; }
    QToolButton* colorButton() const { return m_color; }
    QFontIconButton* removeButton() const { return m_remove; }
    QLabel* offsetLabel() const { return m_offset; }

public Q_SLOTS:
    void execColorDialog();

Q_SIGNALS:
    void removeButtonClicked();

private:
    Type m_type = None;
    mutable Kestrune::Mail::MessageTag m_tag;
    QLineEdit* m_title = nullptr;
    QToolButton* m_color = nullptr;
    QFontIconButton* m_remove = nullptr;
    QLabel* m_offset = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MessageTagLine::Types)
