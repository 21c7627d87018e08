#pragma once

#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

#include <QColor>
#include <QTemporaryDir>

// A client list as the list reports are drawn: page header with logo, title,
// company and date; column headings; clients grouped by city with a count
// and a balance total per city; the record count and the grand total in the
// summary; corporate name and "Página: n/N" in the page footer.
struct RelatorioExemplo
{
    explicit RelatorioExemplo(int clientes, int porCidade = 10);

    rel::FonteMemoria dados;
    rel::Relatorio relatorio;
    rel::Banda *cabecalho = nullptr;
    rel::Imagem *logo = nullptr;
    rel::Rotulo *titulo = nullptr;
    rel::Banda *detalhe = nullptr;
    rel::Grupo *cidade = nullptr;
    rel::Banda *resumo = nullptr;
    rel::Banda *rodape = nullptr;

    // Writes the report to a PDF in `pasta` and returns its path.
    QString pdf(const QTemporaryDir &pasta, const QString &nome = QStringLiteral("relatorio.pdf"));
};

QString NomeCliente(int numero);

// A plain picture of one colour as a PNG blob, as a logo is kept.
QByteArray LogoPng(int largura, int altura, const QColor &cor);
