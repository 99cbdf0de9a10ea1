/*
 * Walks the template lines with one forward-only position that the three methods share, so each
 * call resumes where the last one stopped.
 */
#include "shared/commenttemplate.h"

bool CommentTemplate::CopyComment(std::string& out)
{
    if (m_pos >= m_lines.size())
        return false;
    while (m_pos < m_lines.size() && IsComment(m_lines[m_pos])) {
        out += m_lines[m_pos++];
        out += '\n';
    }
    // True even when nothing was copied, as on a data line.
    return true;
}

bool CommentTemplate::tonextcomment()
{
    while (m_pos < m_lines.size() && !IsComment(m_lines[m_pos]))
        ++m_pos;
    return m_pos < m_lines.size();
}

bool CommentTemplate::SkipComment()
{
    if (m_pos >= m_lines.size())
        return false;
    while (m_pos < m_lines.size() && IsComment(m_lines[m_pos]))
        ++m_pos;
    return true;
}
