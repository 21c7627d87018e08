#pragma once

#include "platform/data/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ds {

// Brings forward every tab or stacked page that holds the control.
void MostrarPaginas(QWidget *controle);

// Ties an edit control to a field of a data source's dataset: the control
// shows the field's text (its display text while not being edited), typing
// into it puts the dataset into edit (when the source allows), and what was
// typed goes through the field's set-text when the control loses the focus
// or the row is posted. A refused value leaves the control focused with the
// text as typed, unless the refusal is a ValorRecusado: the control then shows
// the field's value again. Leaving the box again with the same refused text
// tells nothing more: the row's post does. The binding belongs to the control.
class FieldBinding : public QObject
{
    Q_OBJECT

public:
    // The field's edit mask becomes the control's input mask.
    static FieldBinding *ligar(QLineEdit *controle, DataSource *fonte, const QString &campo);
    static FieldBinding *ligar(QPlainTextEdit *controle, DataSource *fonte, const QString &campo);
    static FieldBinding *ligar(QComboBox *controle, DataSource *fonte, const QString &campo);
    // Read-only: the field's display text.
    static FieldBinding *ligar(QLabel *controle, DataSource *fonte, const QString &campo);
    static FieldBinding *ligar(QCheckBox *controle, DataSource *fonte, const QString &campo,
                               const QString &marcado = QStringLiteral("S"), const QString &desmarcado = QStringLiteral("N"));
    // Button id i of the group stands for valores[i].
    static FieldBinding *ligar(QButtonGroup *grupo, DataSource *fonte, const QString &campo, const QStringList &valores);

    // Whether a control (or, for a radio button, its group) is tied to a field.
    static bool ligado(const QObject *controle);
    // The binding of a control tied to a field; none for another control.
    static FieldBinding *de(const QObject *controle);

    Field *field() const;
    // Writes pending typed text to the field; throws when the field refuses it.
    void gravar();

    // A window that tells refusals its own way (on its status line, in its
    // own words) takes the field's refusal of a typed text on leaving the
    // box: no error dialog, and the focus goes where the window puts it.
    void avisarRecusaCom(std::function<void(const QString &mensagem)> aviso) { m_aviso = std::move(aviso); }

    // A Delphi edit mask ("!99/99/0000;1;_") as a QLineEdit input mask.
    static QString mascaraQt(const QString &mascaraDelphi);

protected:
    FieldBinding(QObject *controle, QWidget *foco, DataSource *fonte, const QString &campo);

    // Field to control, and control to field.
    virtual void mostrar(Field *campo) = 0;
    virtual void escrever(Field &campo) = 0;
    virtual void definirSomenteLeitura(bool) {}

    // The user changed the control: starts editing; false when the dataset
    // cannot edit (the control then shows the field again).
    bool iniciarEdicao();
    // Writes pending text at once (check boxes and radio groups).
    void gravarAgora();
    bool editando() const;
    bool mostrando() const { return m_mostrando; }
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    static FieldBinding *pronta(FieldBinding *ligacao);
    void atualizar();

    QPointer<DataSource> m_fonte;
    QPointer<QWidget> m_foco;
    QString m_campo;
    bool m_mostrando = false;
    bool m_modificado = false;
    bool m_iniciando = false;
    // The text as it stands was refused on leaving the box and told so.
    bool m_recusaAvisada = false;
    std::function<void(const QString &)> m_aviso;
};

} // namespace ds
