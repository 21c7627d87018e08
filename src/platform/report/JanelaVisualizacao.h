#pragma once

#include "platform/report/Documento.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace rel {

// The report on screen: one page at a time, zoom, page navigation, print
// and save as PDF or spreadsheet.
class JanelaVisualizacao : public QDialog
{
    Q_OBJECT

public:
    explicit JanelaVisualizacao(const Documento &documento, QWidget *pai = nullptr);

    // From 0.
    int pagina() const { return m_pagina; }
    int zoom() const { return m_zoom; }

public slots:
    void irParaPagina(int pagina);
    void setZoom(int percentual);
    void ampliar();
    void reduzir();
    void imprimir();
    // Asks where; the file's type follows the filter chosen.
    void salvar();
    // A .pdf or .xlsx file, by its suffix.
    bool salvarComo(const QString &caminho);

private:
    QToolButton *botao(const QString &nome, const QString &texto);
    void mostrarPagina();

    Documento m_documento;
    int m_pagina = 0;
    int m_zoom = 100;
    QScrollArea *m_rolagem;
    QLabel *m_folha;
    QLabel *m_rotuloPagina;
    QComboBox *m_escolhaZoom;
    QToolButton *m_primeira;
    QToolButton *m_anterior;
    QToolButton *m_proxima;
    QToolButton *m_ultima;
};

} // namespace rel
