#include "XimssTestServer/Session.h"

namespace XimssTest {

void Session::acknowledge(int ackSeq)
{
    while (!unacknowledged.isEmpty() && unacknowledged.firstKey() <= ackSeq) {
        unacknowledged.erase(unacknowledged.begin());
    }
}

QVector<XmlElement> Session::takeDelivery(int seq)
{
    QVector<XmlElement> batch;
    for (const QVector<XmlElement>& kept : qAsConst(unacknowledged)) {
        batch += kept;
    }
    batch += queued;
    unacknowledged.clear();
    queued.clear();
    if (!batch.isEmpty()) {
        unacknowledged.insert(seq, batch);
    }
    return batch;
}

const XmlElement::Run* Session::keptAnswer(const XmlElement& request) const
{
    const auto it = m_answers.constFind(request.attribute(QStringLiteral("id")));
    if (it == m_answers.constEnd() || it->request.toXml() != request.toXml()) {
        return nullptr;
    }
    return &it->answer;
}

void Session::keepAnswer(const XmlElement& request, const XmlElement::Run& answer)
{
    const QString id = request.attribute(QStringLiteral("id"));
    if (id.isEmpty()) {
        return;
    }
    if (!m_answers.contains(id)) {
        m_answerOrder.enqueue(id);
    }
    // The request is kept as it is (its parts are shared, not copied): most ids never come
    // again, and its text is made only for a repeat.
    // The answer as one text where it reads back the same: letting go of an answer's elements
    // (a browse's fifty reports) costs more than making it, and a repeat is rare.
    m_answers.insert(id, KeptAnswer { request, XmlElement::compact(answer) });
    while (m_answerOrder.size() > KeptAnswers) {
        m_answers.remove(m_answerOrder.dequeue());
    }
}

} // namespace XimssTest
