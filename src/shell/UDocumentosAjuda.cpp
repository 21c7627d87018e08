/*
 * Builds a read-only help window in its constructor: one text tab for each entry of
 * AbasTagsDocumentos, with the content made by TextoAjudaTags. Afterwards the settings row may
 * replace the title of one tab. OK just closes the dialog.
 */
#include "shell/UDocumentosAjuda.h"

#include "common/data/UDM.h"
#include "common/library/TagsDocumentos.h"
#include "shell/UPrincipal.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFrm_DocumentosAjuda::TFrm_DocumentosAjuda(QWidget *parent, TDM *dm)
    : QDialog(parent)
    , PageControl1(new QTabWidget(this))
    , BtnOK(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("Frm_DocumentosAjuda"));
    setWindowTitle(QStringLiteral("Velquora - Ajuda para geração de Documentos"));
    auto *cabecalho = new QLabel(QStringLiteral("Gerador de Documentos - Ajuda"), this);
    cabecalho->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    auto *marca = new QLabel(QStringLiteral("Velq"), this);
    auto *introducao = new QLabel(QStringLiteral("Para geração de documentos você deve criar um documento \"modelo\" onde o sistema "
                                                 "completará automaticamente\nsubstituindo os locais onde se encontram os "
                                                 "campos listados abaixo:"),
                                  this);

    // The tabs follow the table's order, which the fixed index used below depends on.
    for (const AbaTags &aba : AbasTagsDocumentos()) {
        auto *texto = new QPlainTextEdit(TextoAjudaTags(aba), PageControl1);
        texto->setReadOnly(true);
        // Without wrapping, each line of the help text stays on one row and long ones scroll
        // sideways.
        texto->setLineWrapMode(QPlainTextEdit::NoWrap);
        PageControl1->addTab(texto, aba.titulo);
    }
    PageControl1->setCurrentIndex(0);

    // A data module passed by the caller wins over the main window's. If neither exists, the tabs
    // keep the titles from the table.
    if (!dm && Frm_Principal)
        dm = &Frm_Principal->DM();
    if (dm) {
        const auto cf = [dm](const char *campo) { return dm->cds_configuracoes.field(QString::fromLatin1(campo)).asString(); };
        // Index 2 is the third tab, so the table entry to be renamed must stay third. Any value
        // other than "S" keeps its own title.
        if (cf("CF_OUTROSRAMOS") == QLatin1String("S"))
            PageControl1->setTabText(2, cf("CF_OUTROSRAMOS_NOMEPLURAL"));
    }

    BtnOK->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnOK);

    auto *topo = new QHBoxLayout;
    topo->addWidget(cabecalho);
    topo->addStretch();
    topo->addWidget(marca);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(introducao);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(rodape);
    resize(720, 560);
}
