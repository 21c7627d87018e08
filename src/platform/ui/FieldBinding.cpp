/*
 * Ties a widget to one dataset field: shows the field's value, opens an edit when the user changes
 * the widget and writes the change back. Signals from the source run atualizar, which calls the
 * subclass's mostrar; a user change runs iniciarEdicao; gravar later calls escrever, on the
 * source's request, when focus leaves, or at once for controls settled by one click. m_modificado
 * marks a user change not yet written, while m_mostrando and m_iniciando keep the binding from
 * reacting to its own updates.
 */
#include "platform/ui/FieldBinding.h"

#include "platform/ui/TratamentoErro.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace ds {

// Climbs from the control to the window. Whenever the parent is a page stack, `w` is the page
// holding the control, so nested tabs are switched at every level, innermost first.
void MostrarPaginas(QWidget *controle)
{
    for (QWidget *w = controle; w && w->parentWidget(); w = w->parentWidget()) {
        auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!pilha)
            continue;
        // A tab widget follows its tab bar, not its page stack.
        if (auto *abas = qobject_cast<QTabWidget *>(pilha->parentWidget()))
            abas->setCurrentWidget(w);
        else
            pilha->setCurrentWidget(w);
    }
}

// The binding is a child of the control: it is destroyed with it, and de() finds it there. A null
// `foco`, as for labels and button groups, means no focus handling and no writing on focus loss.
FieldBinding::FieldBinding(QObject *controle, QWidget *foco, DataSource *fonte, const QString &campo)
    : QObject(controle)
    , m_fonte(fonte)
    , m_foco(foco)
    , m_campo(campo)
{
    // A null field stands for a change not tied to one field and refreshes the control too.
    connect(fonte, &DataSource::dataChanged, this, [this](Field *f) {
        if (!f || f == field())
            atualizar();
    });
    connect(fonte, &DataSource::stateChanged, this, &FieldBinding::atualizar);
    fonte->registrarGravacao(this, [this] { gravar(); });
    if (foco)
        foco->installEventFilter(this);
}

// Looked up by name on every call, so no field pointer is kept across a change of dataset.
Field *FieldBinding::field() const
{
    DataSet *ds = m_fonte ? m_fonte->dataSet() : nullptr;
    return ds ? ds->findField(m_campo) : nullptr;
}

bool FieldBinding::editando() const
{
    const DataSetState e = m_fonte ? m_fonte->state() : DataSetState::Inactive;
    return e == DataSetState::Edit || e == DataSetState::Insert;
}

void FieldBinding::atualizar()
{
    Field *campo = field();
    // Gives the field a way to bring the user to its control. The pages around the control are
    // opened first when asked, since a widget on a hidden page cannot take the focus.
    if (campo && m_foco)
        campo->setFocusHandler([foco = m_foco](bool mostrar) {
            if (!foco)
                return;
            if (mostrar)
                MostrarPaginas(foco);
            foco->setFocus();
        });
    const DataSet *ds = m_fonte ? m_fonte->dataSet() : nullptr;
    // The test for a null field comes first and also guards `ds`, which is not null once a field
    // was found. With autoEdit off, the control accepts input only while the dataset is already in
    // edit or insert.
    definirSomenteLeitura(!campo || !ds->isActive() || ds->readOnly() || campo->readOnly() || (!m_fonte->autoEdit() && !editando()));
    // The edit this control started must not overwrite what the user is typing.
    if (m_iniciando)
        return;
    // Filling a widget can raise its change signal, as a memo's textChanged does. The flag makes
    // iniciarEdicao return then; without it, merely showing a record would start an edit.
    m_mostrando = true;
    m_modificado = false;
    m_recusaAvisada = false;
    try {
        mostrar(campo && ds->isActive() ? campo : nullptr);
    } catch (...) {
        m_mostrando = false;
        TratarErro(std::current_exception());
        return;
    }
    m_mostrando = false;
}

// Puts the source into edit at the first change by the user and marks the control as modified. If
// the edit is refused or fails, atualizar puts the field's value back over what was typed, and the
// caller gets false.
bool FieldBinding::iniciarEdicao()
{
    if (m_mostrando)
        return false;
    bool editou = false;
    // Changing state can bring atualizar back in through stateChanged. The flag stops it before
    // mostrar, so the first character typed survives.
    m_iniciando = true;
    try {
        editou = field() && m_fonte->edit();
    } catch (...) {
        m_iniciando = false;
        TratarErro(std::current_exception());
        atualizar();
        return false;
    }
    // Has to be cleared before atualizar below, which would otherwise return without restoring the
    // field's value.
    m_iniciando = false;
    if (!editou) {
        atualizar();
        return false;
    }
    m_modificado = true;
    m_recusaAvisada = false;
    return true;
}

// Does nothing unless the user changed the control and the dataset is still in edit or insert.
// Errors are passed on, so whoever asked for the writing learns that it failed.
void FieldBinding::gravar()
{
    Field *campo = field();
    if (!m_modificado || !campo || !editando())
        return;
    // Cleared before writing, so a nested call to gravar during escrever finds nothing left to
    // write.
    m_modificado = false;
    try {
        escrever(*campo);
    } catch (const ValorRecusado &) {
        // A refused value is dropped and the control shows the field's value again.
        atualizar();
        throw;
    } catch (...) {
        // For other errors the text stays in the control and counts as unwritten, so the next
        // gravar tries it again.
        m_modificado = true;
        throw;
    }
}

// For controls whose change is complete in one click. There is no caller to handle a failure, so
// it is told here and the control returns to the field's value.
void FieldBinding::gravarAgora()
{
    try {
        gravar();
    } catch (...) {
        TratarErro(std::current_exception());
        atualizar();
    }
}

bool FieldBinding::eventFilter(QObject *objeto, QEvent *evento)
{
    // A text refused once is not told again each time the box is left: the
    // user who goes on to another box types there, and the save tells it.
    if (evento->type() == QEvent::FocusOut && m_modificado && !m_recusaAvisada) {
        try {
            gravar();
        } catch (const EntradaRecusada &recusa) {
            // After a ValorRecusado, atualizar has already cleared m_modificado, so this stays
            // false and a new entry can be told again. When the text was kept, it becomes true and
            // leaving the box again stays silent.
            m_recusaAvisada = m_modificado;
            // With m_aviso set, the message goes there and the focus moves on; without it, the
            // error is shown and the focus comes back to the control.
            if (m_aviso) {
                m_aviso(recusa.mensagem());
            } else {
                TratarErro(std::current_exception());
                if (m_foco)
                    m_foco->setFocus();
            }
        } catch (...) {
            m_recusaAvisada = m_modificado;
            TratarErro(std::current_exception());
            if (m_foco)
                m_foco->setFocus();
        }
    }
    return QObject::eventFilter(objeto, evento);
}

// Turns "!99/99/0000;1;_" into "00/00/9999;_": the "!" is dropped, the digit codes swap, the
// slashes pass as literals, and the third part gives the blank character, "_" when absent.
QString FieldBinding::mascaraQt(const QString &mascaraDelphi)
{
    if (mascaraDelphi.isEmpty())
        return {};
    const QStringList partes = mascaraDelphi.split(u';');
    const QString branco = partes.size() > 2 && !partes.at(2).isEmpty() ? partes.at(2).left(1) : QStringLiteral("_");
    // Delphi's mask letters and Qt's: required and optional swap for digits.
    static const QHash<QChar, QChar> letras{{u'0', u'9'}, {u'9', u'0'}, {u'L', u'A'}, {u'l', u'a'}, {u'A', u'N'},
                                            {u'a', u'n'}, {u'C', u'X'}, {u'c', u'x'}, {u'#', u'#'}, {u'>', u'>'},
                                            {u'<', u'<'}};
    static const QString especiais = QStringLiteral("AaNnXx90Dd#HhBb><![]{};\\");
    QString qt;
    const QString mascara = partes.at(0);
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == u'!')
            continue;
        // An escaped character is copied with its backslash and skipped over, so it is not taken
        // for a mask letter.
        if (c == u'\\' && i + 1 < mascara.size()) {
            qt += u'\\';
            qt += mascara.at(++i);
        } else if (letras.contains(c)) {
            qt += letras.value(c);
        } else {
            // A literal that Qt would read as a mask code needs a backslash: "D" becomes "\D".
            if (especiais.contains(c))
                qt += u'\\';
            qt += c;
        }
    }
    return qt + u';' + branco;
}

namespace {

class LigacaoLineEdit : public FieldBinding
{
public:
    LigacaoLineEdit(QLineEdit *e, DataSource *fonte, const QString &campo)
        : FieldBinding(e, e, fonte, campo)
        , m_edit(e)
    {
        // textEdited is raised by typing and not by setText, so mostrar does not set it off.
        connect(e, &QLineEdit::textEdited, this, [this] { iniciarEdicao(); });
    }

protected:
    void mostrar(Field *campo) override
    {
        const QString mascara = campo ? mascaraQt(campo->editMask()) : QString();
        if (m_edit->inputMask() != mascara)
            m_edit->setInputMask(mascara);
        if (campo && campo->type() == FieldType::String && campo->size() > 0 && mascara.isEmpty())
            m_edit->setMaxLength(campo->size());
        // The formatted text is for reading. A masked box, or one being typed in during an edit,
        // gets the field's editing text instead.
        if (!campo)
            m_edit->setText(QString());
        else if (!mascara.isEmpty() || (editando() && m_edit->hasFocus()))
            m_edit->setText(campo->text());
        else
            m_edit->setText(campo->displayText());
    }
    void escrever(Field &campo) override
    {
        // With a mask, displayText keeps the blanks of unfilled positions, which text() would
        // drop, so the field receives every position of the mask.
        if (campo.editMask().isEmpty())
            campo.setText(m_edit->text());
        else
            campo.setEditText(m_edit->displayText());
    }
    void definirSomenteLeitura(bool r) override { m_edit->setReadOnly(r); }

private:
    QLineEdit *m_edit;
};

class LigacaoMemo : public FieldBinding
{
public:
    LigacaoMemo(QPlainTextEdit *e, DataSource *fonte, const QString &campo)
        : FieldBinding(e, e, fonte, campo)
        , m_edit(e)
    {
        // textChanged is raised by setPlainText as well; m_mostrando is what tells the two cases
        // apart.
        connect(e, &QPlainTextEdit::textChanged, this, [this] { iniciarEdicao(); });
    }

protected:
    void mostrar(Field *campo) override { m_edit->setPlainText(campo ? campo->text() : QString()); }
    void escrever(Field &campo) override { campo.setText(m_edit->toPlainText()); }
    void definirSomenteLeitura(bool r) override { m_edit->setReadOnly(r); }

private:
    QPlainTextEdit *m_edit;
};

class LigacaoCombo : public FieldBinding
{
public:
    LigacaoCombo(QComboBox *c, DataSource *fonte, const QString &campo)
        : FieldBinding(c, c, fonte, campo)
        , m_combo(c)
    {
        // Choosing an item is written at once, while text typed into an editable combo waits for
        // the focus to leave or for the save.
        connect(c, &QComboBox::activated, this, [this] {
            if (iniciarEdicao())
                gravarAgora();
        });
        // The line edit exists only in an editable combo, so setEditable has to come before the
        // binding.
        if (c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { iniciarEdicao(); });
    }

protected:
    void mostrar(Field *campo) override
    {
        const QString texto = campo ? campo->text() : QString();
        if (m_combo->isEditable())
            m_combo->setEditText(texto);
        else
            m_combo->setCurrentIndex(m_combo->findText(texto));
    }
    void escrever(Field &campo) override { campo.setText(m_combo->currentText()); }
    void definirSomenteLeitura(bool r) override { m_combo->setEnabled(!r); }

private:
    QComboBox *m_combo;
};

// Display only: nothing here calls iniciarEdicao, so m_modificado stays false and gravar never
// reaches the empty escrever.
class LigacaoRotulo : public FieldBinding
{
public:
    LigacaoRotulo(QLabel *l, DataSource *fonte, const QString &campo)
        : FieldBinding(l, nullptr, fonte, campo)
        , m_rotulo(l)
    {
    }

protected:
    void mostrar(Field *campo) override { m_rotulo->setText(campo ? campo->displayText() : QString()); }
    void escrever(Field &) override {}

private:
    QLabel *m_rotulo;
};

class LigacaoCheckBox : public FieldBinding
{
public:
    LigacaoCheckBox(QCheckBox *c, DataSource *fonte, const QString &campo, const QString &marcado, const QString &desmarcado)
        : FieldBinding(c, c, fonte, campo)
        , m_caixa(c)
        , m_marcado(marcado)
        , m_desmarcado(desmarcado)
    {
        connect(c, &QCheckBox::clicked, this, [this] {
            if (iniciarEdicao())
                gravarAgora();
        });
    }

protected:
    // Checked only on an exact match with m_marcado; null and any other value show as unchecked. A
    // click then writes one of the two configured values.
    void mostrar(Field *campo) override { m_caixa->setChecked(campo && campo->asString() == m_marcado); }
    void escrever(Field &campo) override { campo.setValue(m_caixa->isChecked() ? m_marcado : m_desmarcado); }
    void definirSomenteLeitura(bool r) override { m_caixa->setEnabled(!r); }

private:
    QCheckBox *m_caixa;
    QString m_marcado;
    QString m_desmarcado;
};

// Button ids are positions in `valores`, so the group's buttons must be numbered from 0 in the
// same order.
class LigacaoRadio : public FieldBinding
{
public:
    LigacaoRadio(QButtonGroup *g, DataSource *fonte, const QString &campo, const QStringList &valores)
        : FieldBinding(g, nullptr, fonte, campo)
        , m_grupo(g)
        , m_valores(valores)
    {
        connect(g, &QButtonGroup::idClicked, this, [this] {
            if (iniciarEdicao())
                gravarAgora();
        });
    }

protected:
    void mostrar(Field *campo) override
    {
        // A value outside the list gives -1, for which the group has no button, and the code below
        // unchecks them.
        const int id = campo ? int(m_valores.indexOf(campo->asString())) : -1;
        if (QAbstractButton *b = m_grupo->button(id)) {
            b->setChecked(true);
            return;
        }
        // No value: no button checked.
        m_grupo->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, hence the switch around
        // this loop.
        for (QAbstractButton *b : m_grupo->buttons())
            b->setChecked(false);
        m_grupo->setExclusive(true);
    }
    void escrever(Field &campo) override
    {
        const int id = m_grupo->checkedId();
        // With the values "A" and "B", id 1 writes "B"; no checked button gives -1 and writes
        // null.
        campo.setValue(id >= 0 && id < m_valores.size() ? QVariant(m_valores.at(id)) : QVariant());
    }
    void definirSomenteLeitura(bool r) override
    {
        for (QAbstractButton *b : m_grupo->buttons())
            b->setEnabled(!r);
    }

private:
    QButtonGroup *m_grupo;
    QStringList m_valores;
};

} // namespace

bool FieldBinding::ligado(const QObject *controle)
{
    return de(controle);
}

// A grouped button is bound through its group, so the search moves there. Looking at direct
// children alone keeps a container from returning the binding of a control inside it.
FieldBinding *FieldBinding::de(const QObject *controle)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(controle); b && b->group())
        controle = b->group();
    return controle ? controle->findChild<FieldBinding *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The first refresh waits until the subclass is fully built: atualizar calls the virtual mostrar,
// which the base constructor could not dispatch to it.
FieldBinding *FieldBinding::pronta(FieldBinding *ligacao)
{
    ligacao->atualizar();
    return ligacao;
}

FieldBinding *FieldBinding::ligar(QLineEdit *controle, DataSource *fonte, const QString &campo)
{
    return pronta(new LigacaoLineEdit(controle, fonte, campo));
}

FieldBinding *FieldBinding::ligar(QPlainTextEdit *controle, DataSource *fonte, const QString &campo)
{
    return pronta(new LigacaoMemo(controle, fonte, campo));
}

FieldBinding *FieldBinding::ligar(QComboBox *controle, DataSource *fonte, const QString &campo)
{
    return pronta(new LigacaoCombo(controle, fonte, campo));
}

FieldBinding *FieldBinding::ligar(QLabel *controle, DataSource *fonte, const QString &campo)
{
    return pronta(new LigacaoRotulo(controle, fonte, campo));
}

FieldBinding *FieldBinding::ligar(QCheckBox *controle, DataSource *fonte, const QString &campo, const QString &marcado,
                                  const QString &desmarcado)
{
    return pronta(new LigacaoCheckBox(controle, fonte, campo, marcado, desmarcado));
}

FieldBinding *FieldBinding::ligar(QButtonGroup *grupo, DataSource *fonte, const QString &campo, const QStringList &valores)
{
    return pronta(new LigacaoRadio(grupo, fonte, campo, valores));
}

} // namespace ds
