#pragma once

#include "common/forms/PassosCadastro.h"
#include "common/forms/UCad_Pai.h"
#include "shell/RegistrosBasicos.h"

class Cadeia;
class QFormLayout;
class QLineEdit;
class TDM;

// One small registry of reference data as its row of RegistrosBasicos()
// describes it: the base registry form with the quick search by code or
// name, the include and save steps of the blank mode and the read-only right.
class TFrm_Cad_Basico : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Basico(QWidget *owner, Cadeia &cadeia, const DefRegistro &def);

    const DefRegistro &definicao() const { return m_def; }
    // The source query's text when the screen was created: every quick
    // search starts again from it.
    QString SQLPesquisa;
    QLineEdit *EdtNome = nullptr;

    // A control of the record tab by its name in the row's fields.
    template<class T>
    T *controleCadastro(const char *nome) const
    {
        return TSCadastro->findChild<T *>(QString::fromLatin1(nome));
    }

    // The characteristic items of TI_TIPO and ST_TIPO and their codes.
    static const QStringList &Caracteristicas();
    static const QStringList &CodigosCaracteristicas();

protected:
    Cadeia &cadeia() const { return m_cadeia; }
    // The record tab's rows; screens with more fields add theirs.
    QFormLayout *formulario() const { return m_formulario; }

    void FormCreate() override;
    void BtnExecutaPesquisaClick() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;

private:
    void montarCadastro();
    void aplicarTitulos();
    void mostrarRegistro();

    Cadeia &m_cadeia;
    const DefRegistro &m_def;
    QFormLayout *m_formulario = nullptr;
};

// Registers the screens of RegistrosBasicos() on the main data module's chains.
class RegistroJanelas;
void RegistrarCadastrosBasicos(RegistroJanelas &registro);
