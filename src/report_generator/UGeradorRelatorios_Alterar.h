#pragma once

#include "user_reports/CatalogoRelatorios.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One catalogue row: a new report from the model, a file registered, a
// duplicate, or a rename. "&Gravar" writes the row (and its file) at once.
class TFrm_GeradorRelatorios_Alterar : public QDialog
{
    Q_OBJECT

public:
    enum class Modo { Inclusao, Adicionar, Duplicar, Renomear };

    TFrm_GeradorRelatorios_Alterar(const QSqlDatabase &db, Modo modo, const relusr::LinhaRelatorio &linha,
                                   QWidget *parent = nullptr);

    // Duplicar: the report copied ("pasta/nome") and its file name.
    void DefinirOrigem(const QString &caminhoNaArvore, const QString &arquivoOrigem);
    // Adicionar: the chosen file (its name fixed in the file-name edit).
    void DefinirArquivo(const relusr::ArquivoEscolhido &arquivo);

    // The row as saved.
    const relusr::LinhaRelatorio &Linha() const { return m_linha; }

    QLabel *LblTitulo;
    QLineEdit *EdtPasta;
    QPushButton *BtnConsulta;
    QLineEdit *EdtNomeRel;
    QLineEdit *EdtNomeArq;
    QComboBox *DBComboBox1;
    QLabel *LblClone;
    QLabel *LblNomeClone;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;

private:
    void BtnGravarClick();
    void BtnConsultaClick();
    bool camposPreenchidos();

    QSqlDatabase m_db;
    Modo m_modo;
    relusr::LinhaRelatorio m_linha;
    QString m_arquivoOrigem;
    QString m_nomeCopiado;
    relusr::OrigemArquivo m_origem = relusr::OrigemArquivo::Modelo;
};
