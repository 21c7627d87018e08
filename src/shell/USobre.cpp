/*
 * Builds the about box once, in the constructor: a single tab with logo, title, version, agency
 * and product link, above an OK button. The agency's texts are read from the settings row at that
 * moment, so an open box doesn't follow later changes.
 */
#include "shell/USobre.h"

#include "common/data/UDM.h"
#include "common/library/Utilitarios.h"
#include "platform/ui/AreaTrabalho.h"
#include "shell/UPrincipal.h"
#include "shell/UIniciar.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString SiteFabricante = QStringLiteral("https://www.velquora.com.br");

} // namespace

TFrmSobre::TFrmSobre(QWidget *parent, TDM *dm)
    : QDialog(parent)
    , Label4(new QLabel(this))
    , LabelEmpresa(new QLabel(this))
    , LabelCidade(new QLabel(this))
    , Label5(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Sobre"));
    auto *paginas = new QTabWidget(this);
    auto *sistema = new QWidget(paginas);
    paginas->addTab(sistema, QStringLiteral("Sistema"));

    auto *figura = CriarLogotipo(24, sistema);
    auto *titulo = new QLabel(QStringLiteral("Velq - Sistema de Controle de Imobiliárias"), sistema);
    QFont fonteTitulo = titulo->font();
    fonteTitulo.setBold(true);
    titulo->setFont(fonteTitulo);

    Label4->setText(QStringLiteral("Versão ") + VersaoPrograma());
    // A data module passed in wins; the main window's is the fallback, and with neither the block
    // below is skipped.
    if (!dm && Frm_Principal)
        dm = &Frm_Principal->DM();
    if (dm) {
        const auto cf = [dm](const char *campo) { return dm->cds_configuracoes.field(QString::fromLatin1(campo)).asString(); };
        LabelEmpresa->setText(cf("CF_RAZAOIMOB"));
        // The separator is added whatever the fields hold: "Campinas" and "SP" give "Campinas -
        // SP".
        LabelCidade->setText(cf("CF_CIDADEIMOB") + QStringLiteral(" - ") + cf("CF_UFIMOB"));
    }
    Label5->setCursor(Qt::PointingHandCursor);
    // The handler ignores the link text it receives and opens the constant, the same one the label
    // shows.
    connect(Label5, &QLabel::linkActivated, this, [](const QString &) { AreaTrabalho::Abrir(SiteFabricante); });
    Label5->setText(QStringLiteral("<a href=\"%1\" style=\"color: blue;\">%1</a>").arg(SiteFabricante));
    Label5->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    auto *layoutSistema = new QVBoxLayout(sistema);
    // The casts give the braced list one element type. Adding to the layout also moves the labels
    // created on the dialog onto the tab page.
    for (QWidget *w : {static_cast<QWidget *>(figura), static_cast<QWidget *>(titulo), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(LabelEmpresa), static_cast<QWidget *>(LabelCidade), static_cast<QWidget *>(Label5)})
        layoutSistema->addWidget(w);
    layoutSistema->addStretch();

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    layout->addWidget(botoes);
    resize(420, 300);
}
