#pragma once

#include "common/reports/URelPai.h"
#include "platform/report/Saidas.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A report filter whose reports are written to PDF files (in emission
// order) instead of the screen or the printer, with the preview flag each
// one was emitted with.
template<class Filtro>
class FiltroEmPdf : public Filtro
{
public:
    using Filtro::Filtro;

    QStringList pdfs;
    QList<bool> previas;

protected:
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        const QString caminho = m_pasta.filePath(QStringLiteral("r%1.pdf").arg(pdfs.size()));
        ASSERT_TRUE(rel::SalvarPdf(relatorio.Gerar(), caminho));
        pdfs << caminho;
        previas << this->PreVisualizar;
    }

private:
    QTemporaryDir m_pasta;
};
