#pragma once

#include <QDialog>
#include <memory>

class Cadeia;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "Cadastro de Interessados - Corretores": every prospect that matches the
// registry's search, archived ones too, one row per broker with its last
// attendance. A broker user takes over a prospect whose attendance period
// ran out; other users confirm that the person is already registered.
// Given as properties: textoPesquisa, usuarioCorretor. Read back: linhas,
// marcado, interessadoAssumido, interessadoEscolhido.
class TFrm_ConsultaClientesInteressados : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString textoPesquisa READ textoPesquisa WRITE setTextoPesquisa)
    Q_PROPERTY(bool usuarioCorretor MEMBER m_usuarioCorretor)
    Q_PROPERTY(int linhas READ linhas)
    Q_PROPERTY(bool marcado MEMBER m_marcado)
    Q_PROPERTY(QString interessadoAssumido MEMBER m_assumido)
    Q_PROPERTY(QString interessadoEscolhido MEMBER m_escolhido)

public:
    TFrm_ConsultaClientesInteressados(QWidget *owner, TDM &dm);
    ~TFrm_ConsultaClientesInteressados() override;

    QString textoPesquisa() const;
    void setTextoPesquisa(const QString &texto);
    int linhas() const;

    void EdtPesquisaChange();
    void BtnParticiparClick();
    void BtnGravarClick();
    void DBGridListaDblClick();

    QLabel *LblTitulo;
    QLabel *LblSubTitulo;
    QLineEdit *EdtPesquisa;
    ds::DbGrid *DBGridLista;
    QPushButton *BtnGravar;
    QPushButton *BtnParticipar;
    QPushButton *BtnFechar;
    QLabel *LblAviso;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool corretorLogado() const;
    QString configuracao(const char *campo) const;
    void atualizarBotoes();

    TDM &m_dm;
    std::unique_ptr<Cadeia> m_lista;
    ds::DataSource *m_fonte;
    bool m_usuarioCorretor = false;
    bool m_marcado = false;
    bool m_mostrado = false;
    QString m_assumido;
    QString m_escolhido;
};
