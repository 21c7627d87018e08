#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

class Cadeia;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
namespace ds {
class DataSource;
}

// "USUÁRIOS - Áreas de Acesso": the access rights of the user on the current
// row of the users chain (cds_usuarios), one radio group or check box per
// right, on the tabs of TabelaDireitos. Posting goes through the chain,
// which applies at once. A logged user with only consultation on users sees
// the rights read-only.
class TFrm_AreasdeAcesso : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_AreasdeAcesso(Cadeia &usuarios, QWidget *parent = nullptr);

    // The radio group of a right (by its column), or null for a check box.
    QButtonGroup *Grupo(const QString &coluna) const { return m_grupos.value(coluna); }

    QLabel *LblUsuario;
    // Set by the user registry before showing: the agency the rights apply to.
    QLabel *pnAcesso;
    QPushButton *BtnPermitirTodos;
    QPushButton *BtnNaoPermitirTodos;
    QPushButton *BtnTutorial;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;
    QTabWidget *PageControl1;
    ds::DataSource *DtSrc;

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    void montarDireitos();
    QWidget *recipiente(const QString &aba, const QString &grupo);
    void atualizarCaixas();
    void definirTodos(const QString &valor);
    void BtnOKClick();
    // Posts the row; false when the post or its apply was refused.
    bool gravar();
    bool editando() const;

    Cadeia &m_usuarios;
    bool m_aberta = false;
    QHash<QString, QButtonGroup *> m_grupos;
    QHash<QString, QWidget *> m_recipientes;
    // Each entry group's credit and debit box with the group's "Acesso" choice.
    QList<std::pair<QGroupBox *, QButtonGroup *>> m_caixas;
};
