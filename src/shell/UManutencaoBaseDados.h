#pragma once

#include "shell/ManutencaoBase.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SqlQuery;
class TDM;

namespace ds {
class ClientDataSet;
class DataSource;
class DbGrid;
class Provider;
}

// The support staff's maintenance tool, opened only by the maintenance
// login's action: a browser and editor of any table's rows, a free SQL
// runner, the other-line-of-business setting, a few one-off corrections and
// the move of the data folders' files into the sibling databases.
class TFrm_ManutencaoBaseDados : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_ManutencaoBaseDados(TDM &dm, QWidget *parent = nullptr);
    ~TFrm_ManutencaoBaseDados() override;

    // Opens the table's rows, after applying the edits of the one shown.
    void AbrirTabela(const QString &tabela);
    void BtnExecutarClick();
    void BtnAtualizaSeqVendasClick();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void BtnFotosClick();
    void done(int resultado) override;

    QTabWidget *PageControl1;
    // "Tabelas"
    QListWidget *LstTabelas;
    QLabel *LblTabela;
    ds::DbGrid *DBGrid1;
    QLabel *LblRegistro;
    QLabel *LblQuantidade;
    // "SQL"
    QListWidget *LstTabelasSql;
    QListWidget *LstCampos;
    QPushButton *BtnTabela;
    QPushButton *BtnCampo;
    QPlainTextEdit *MemoSql;
    QPushButton *BtnExecutar;
    // "Configurações"
    QCheckBox *ChkOutrosRamos;
    QLineEdit *EdtNomeRamo;
    QLineEdit *EdtNomeRamoPlural;
    // "Correções"
    QPushButton *BtnAtualizaSeqVendas;
    QLineEdit *EdtCep;
    QRadioButton *RbTrocarCep;
    QRadioButton *RbAdicionarCep;
    QPushButton *Button1;
    QLabel *LblCeps;
    QPushButton *Button3;
    // "Migração"
    QPushButton *Button4;
    QPushButton *Button5;
    QPushButton *Button6;
    QLabel *LblPasso;
    QProgressBar *ProgressBar1;
    // "Fotos para Site"
    QPushButton *BtnFotos;
    QLabel *LblFotos;

private:
    QWidget *CriarAbaTabelas();
    QWidget *CriarAbaSql();
    QWidget *CriarAbaConfiguracoes();
    QWidget *CriarAbaCorrecoes();
    QWidget *CriarAbaMigracao();
    QWidget *CriarAbaFotos();
    void AbrirCampos(const QString &tabela);
    void AplicarLinhas();
    void AtualizarContagem();
    void AcrescentarLinha(const QString &texto);
    // The migration tab's step line and bar.
    manutencao::Progresso ProgressoMigracao();

    TDM &m_dm;
    std::unique_ptr<SqlQuery> m_consulta;
    std::unique_ptr<ds::Provider> m_provedor;
    ds::ClientDataSet *m_linhas;
    ds::DataSource *m_fonteLinhas;
    ds::DataSource *m_fonteConfiguracoes;
};
