#pragma once

#include <memory>

#include "user_reports/Modelo.h"
#include "user_reports/RelatorioUsuario.h"

#include <QDialog>
#include <QSqlDatabase>
#include <exception>
#include <functional>

namespace relusr {
class AnexoRelatorios;
class ConsultaEmFio;
}

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The template designer: the template as a tree (page, datasets, queries,
// groups, bands and their objects), the selected node's properties with an
// editor of their type, and a live preview over the data the opening
// placed. "&Gravar" checks the whole template and writes the file (a
// temporary name renamed when whole); closing with changes asks.
class TFrm_DesignerRelatorio : public QDialog
{
    Q_OBJECT

public:
    TFrm_DesignerRelatorio(const QString &caminho, const relusr::ConjuntosRelatorio &conjuntos, const QSqlDatabase &db,
                           QWidget *parent = nullptr);
    ~TFrm_DesignerRelatorio() override;

    // Reads the file; false (after the message) when it cannot.
    bool Carregar();
    const relusr::Modelo &Modelo() const { return m_modelo; }
    bool Alterado() const { return m_alterado; }

    // The node of the tree for a path of texts from the top ("Bandas", "Dados").
    QTreeWidgetItem *No(const QStringList &caminho) const;
    // The editor of a property of the selected node (a QLineEdit, QSpinBox…).
    QWidget *Editor(const QString &propriedade) const;
    // The preview drawn again now (it also follows every change). The
    // template's own queries run on their thread without holding the window;
    // a change meanwhile cancels the run and starts the preview over.
    void AtualizarPrevia();
    bool Gravar();

    QTreeWidget *Arvore;
    QTableWidget *Propriedades;
    QLabel *LblErro;
    QLabel *Previa;
    QLabel *LblPrevia;
    QSpinBox *SpnPagina;
    QPushButton *BtnIncluir;
    QMenu *MenuIncluir;
    QPushButton *BtnExcluir;
    QPushButton *BtnSubir;
    QPushButton *BtnDescer;
    QPushButton *BtnGravar;
    QPushButton *BtnSair;

protected:
    void reject() override;

private:
    struct Referencia;
    struct Propriedade;

    void montarArvore(const QList<int> &selecao = {});
    void mostrarPropriedades();
    QList<Propriedade> propriedadesDe(const Referencia &r);
    void alterado();
    void incluirBanda(relusr::TipoBandaModelo tipo);
    void incluirObjeto(relusr::TipoObjeto tipo);
    void incluirConjunto();
    void incluirConsulta();
    void incluirGrupo();
    void excluir();
    void mover(int passo);
    Referencia atual() const;
    relusr::BandaModelo *banda(const Referencia &r);
    bool temBandaDados() const;
    // The data band's dataset; empty while there is none.
    QString conjuntoDados() const;
    void consultaPreviaTerminada();

    // A query's outcome for the preview, kept until the next change.
    struct ConsultaPrevia
    {
        QString nome;
        QString sql;
        QVariantList valores;
        std::shared_ptr<rel::FonteDados> fonte;
        std::exception_ptr erro;
    };

    QString m_caminho;
    relusr::ConjuntosRelatorio m_conjuntos;
    QSqlDatabase m_db;
    // Where the template's own queries run; closed with the window.
    std::unique_ptr<relusr::AnexoRelatorios> m_anexo;
    relusr::Modelo m_modelo;
    QList<ConsultaPrevia> m_consultasPrevia;
    // The preview's query running, its values; gone before the attachment.
    std::unique_ptr<relusr::ConsultaEmFio> m_fioPrevia;
    QVariantList m_valoresPrevia;
    bool m_previaDeNovo = false;
    bool m_alterado = false;
    QTimer *m_relogioPrevia;
    QAction *m_acaoDados = nullptr;  // "Banda" > "Dados", offered while the template has none
    int m_errosExpressao = 0;
};
