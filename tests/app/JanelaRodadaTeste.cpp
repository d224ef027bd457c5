// A run started from the desktop window on a real database, its message box
// left open while the next day's tick comes. Kept apart from the other
// window tests, whose program also starts a display server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include "app/UnPrincipal.h"
#include "frentes/qt/JanelaPrincipal.h"
#include "plataforma/Arquivos.h"
#include "tests/fixtures/BancoTeste.h"
#include "tests/fixtures/Dubles.h"
#include "tests/fixtures/InstalacaoTeste.h"
#include "tests/frentes/AplicacaoQt.h"

namespace {

// Presses OK on every message box that opens while it lives.
class RespondeCaixas {
public:
    RespondeCaixas()
    {
        QObject::connect(&vigia_, &QTimer::timeout, &vigia_, [] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                caixa->button(QMessageBox::Ok)->click();
        });
        vigia_.start(0);
    }

private:
    QTimer vigia_;
};

// The log's run starts and ends, in order.
std::vector<std::string> InicioEFimDasRodadas(const std::string& registro)
{
    std::vector<std::string> marcas;
    for (std::size_t inicio = 0, fim; (fim = registro.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
        const std::string linha = registro.substr(inicio, fim - inicio);
        if (linha.find(" inicio modo=") != std::string::npos)
            marcas.push_back("inicio");
        else if (linha.find(" fim segundos=") != std::string::npos)
            marcas.push_back("fim");
    }
    return marcas;
}

class JanelaRodada : public ComAplicacaoQt<QApplication> {
protected:
    JanelaRodada()
    {
        instalacao.ApontarBanco(banco.Caminho());
        janela.Observar(modelo);
        janela.Repintar();
    }

    // Empty before the first run writes it.
    std::string Registro() const
    {
        const std::string arquivo = instalacao.PastaDados() + "/telmoraComissao2.log";
        return ArquivoExiste(arquivo) ? LerArquivo(arquivo) : std::string();
    }

    const BancoTeste banco;
    const InstalacaoTeste instalacao;
    RelogioFixo relogio{DataHora::De(2013, 3, 25, 7, 5)};
    FinalizadorGravado finalizador;
    JanelaPrincipal janela{[](int) {}};
    TfrmPrincipal modelo{janela, ServicosTeste(relogio, instalacao.Programa(), finalizador), {}};
};

}  // namespace

// The run's end is in the log and its database released before its box
// appears. The operator leaves the box open overnight: the next day's tick
// runs in full, after the first run and not inside it.
TEST_F(JanelaRodada, CaixaAbertaNaoSeguraOFimDaRodadaNemAProxima)
{
    struct Caso {
        const char* hora;  // "x" makes the closing statements fail
        const char* caixa;
        const char* fim;
    };
    const Caso casos[] = {
        {"7", "Nenhum registro encontrado para atualização.", "resultado=ok"},
        {"x", "'x' is not a valid integer value", "resultado=falha"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.hora);
        const std::size_t rodadasAntes = InicioEFimDasRodadas(Registro()).size();
        relogio.Definir(DataHora::De(2013, 3, 25, 7, 5));
        modelo.lblInicioAtualizacao.Caption = "00/00/0000 00:00";
        modelo.edtHoraAtualizacao.Text = caso.hora;

        std::string caixa;
        std::string registroAoAbrir;
        bool conectadaAoAbrir = true;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, &vigia, [&] {
            auto* aberta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!aberta)
                return;
            vigia.stop();
            caixa = aberta->text().toStdString();
            registroAoAbrir = Registro();
            conectadaAoAbrir = modelo.Sessao.IBD_BancoDados != nullptr;
            relogio.Definir(DataHora::De(2013, 3, 26, 7, 5));
            modelo.edtHoraAtualizacao.Text = "7";
            const RespondeCaixas daProxima;  // a failed button run leaves the next one its message
            janela.Laco().Encaminhar([this] { modelo.Timer1Timer(); });
            aberta->button(QMessageBox::Ok)->click();
        });
        vigia.start(0);

        janela.findChild<QAbstractButton*>("BitBtn2")->click();

        EXPECT_EQ(caixa, caso.caixa);
        EXPECT_FALSE(conectadaAoAbrir);
        const std::string ultimaAoAbrir = registroAoAbrir.substr(
            registroAoAbrir.rfind('\n', registroAoAbrir.size() - 2) + 1);
        EXPECT_NE(ultimaAoAbrir.find(" fim segundos="), std::string::npos) << registroAoAbrir;
        EXPECT_NE(ultimaAoAbrir.find(caso.fim), std::string::npos) << registroAoAbrir;
        EXPECT_NE(registroAoAbrir.find(" fase numero=9 "), std::string::npos) << registroAoAbrir;
        const std::vector<std::string> marcas = InicioEFimDasRodadas(Registro());
        EXPECT_EQ(std::vector<std::string>(marcas.begin() + static_cast<std::ptrdiff_t>(rodadasAntes), marcas.end()),
                  (std::vector<std::string>{"inicio", "fim", "inicio", "fim"}))
            << Registro();
        EXPECT_EQ(modelo.lblInicioAtualizacao.Caption, "26/03/2013 07:05:00");
        EXPECT_EQ(modelo.Sessao.IBD_BancoDados, nullptr);
    }
}

// The operator explains an invoice in the window (its number asked in a
// dialog, the report closed), then presses for two runs over pending
// invoices: both end well, after an explanation shown and after one that
// found no invoice.
TEST_F(JanelaRodada, ExplicacaoNaJanelaDeixaAsRodadasSeguintesTerminarem)
{
    modelo.edtHoraAtualizacao.Text = "7";
    banco.Executar(
        "insert into tab_nat_operacao (id_nat_operacao, id_sugerir_comissao, st_comissao_pagar) values (1, 0, 'S')");
    for (const char* id : {"1", "2"}) {
        banco.Executar(std::string("insert into mov_nf_comercio (id_nf_comercio, id_empresa, nr_nota_fiscal,"
                                   " dt_emissao, vl_total_nf, vl_produtos, vl_desconto, id_nat_operacao, id_st_nf,"
                                   " st_calc_comissao, id_vendedor, po_comissao, st_credito_fat, po_credito_fat)"
                                   " values (") +
                       id + ", 1, '12" + id + "', '01.03.2013', 1000, 1000, 0, 1, 3, 'S', 7, 5, 'S', 100)");
        banco.Executar(std::string("insert into mov_nf_comercio_item (id_nf_comercio_item, id_nf_comercio, no_item,"
                                   " qt_produto, vl_unitario, vl_total, po_comissao) values (") +
                       id + ", " + id + ", 1, 1, 1000, 1000, 5)");
    }
    struct Caso {
        const char* numero;
        const char* aviso;  // the box the explanation ends with; none when its report is shown
    };
    const Caso casos[] = {{"121", ""}, {"999", "Nenhuma NF de número 999 foi encontrada."}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.numero);
        std::vector<std::string> vistos;  // "relatorio", or a box's text
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, &operador, [&] {
            QWidget* aberta = QApplication::activeModalWidget();
            if (auto* pergunta = qobject_cast<QInputDialog*>(aberta)) {
                pergunta->setTextValue(caso.numero);
                pergunta->accept();
            } else if (auto* caixa = qobject_cast<QMessageBox*>(aberta)) {
                vistos.push_back(caixa->text().toStdString());
                caixa->button(QMessageBox::Ok)->click();
            } else if (aberta != nullptr && aberta->objectName() == "frmRelatorio") {
                vistos.emplace_back("relatorio");
                qobject_cast<QDialog*>(aberta)->reject();
            }
        });
        operador.start(0);

        janela.findChild<QAbstractButton*>("btnExplicarNF")->click();
        const QDeadlineTimer limite(30'000);
        while (vistos.empty() && !limite.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(vistos, std::vector<std::string>{*caso.aviso != '\0' ? caso.aviso : "relatorio"});

        for (int rodada = 0; rodada < 2; ++rodada) {
            banco.Executar("update mov_nf_comercio set st_calc_comissao = 'S'");
            vistos.clear();
            janela.findChild<QAbstractButton*>("BitBtn2")->click();
            EXPECT_EQ(vistos, std::vector<std::string>{"Processamento concluído com sucesso!"});
            const std::string registro = Registro();
            const std::string ultima = registro.substr(registro.rfind('\n', registro.size() - 2) + 1);
            EXPECT_NE(ultima.find(" fim segundos="), std::string::npos) << registro;
            EXPECT_NE(ultima.find("resultado=ok"), std::string::npos) << registro;
        }
        EXPECT_EQ(banco.Escalar("select count(*) from mov_comissao where tp_registro = '1'").Texto(), "2");
    }
}
